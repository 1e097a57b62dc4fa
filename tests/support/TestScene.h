#pragma once
// Builds test scenes the way a scene file would: components by type name, fields by their
// registered names, references by object name. So the registered names are exercised too.
//
//   LoadSceneText(scene(), R"({"objects": [{"name": "a", "components": [{"type": "CanvasScale"}]}]})");
//   SetField(*move, "_moveSpeed", 2.5);
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetRoot.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace sq::test {

/// Loads scene-file JSON into the scene (throws SceneLoadError on bad content).
inline std::vector<SceneObject*> LoadSceneText(Scene& scene, const std::string& json) {
    // Nothing is read from disk: the text is the whole scene.
    static const AssetRoot root(std::filesystem::temp_directory_path());
    return SceneLoader(root).LoadText(scene, json, "test.scene");
}

/// The message of loading the JSON, or "" when it loads.
inline std::string LoadError(Scene& scene, const std::string& json) {
    try {
        LoadSceneText(scene, json);
    } catch (const SceneLoadError& e) {
        return e.what();
    }
    return "";
}

/// Sets one registered field as a scene file would; a reference names an object of the scene by
/// name (or scene id). Fails the test when the field or value does not fit.
inline void SetField(Component& c, std::string_view field, const Json& value) {
    class NameContext final : public LoadContext {
    public:
        explicit NameContext(Scene& s) : scene_(s) {}
        SceneObject* FindObject(const std::string& id) override {
            for (SceneObject* o : scene_.AllObjects()) {
                if (o->id() == id || o->name() == id) return o;
            }
            return nullptr;
        }
        void Defer(std::function<void()> fix) override { fix(); }

    private:
        Scene& scene_;
    };
    const FieldInfo<Component>* f = c.type().FindField(field);
    ASSERT_NE(f, nullptr) << c.typeName() << " registers no field " << field;
    NameContext ctx(c.scene());
    ctx.path = std::string(field);
    try {
        f->access->Load(c, value, ctx);
    } catch (const FieldError& e) {
        FAIL() << e.what();
    }
}

/// A registered field as a state dump writes it.
inline Json GetField(const Component& c, std::string_view field) {
    const FieldInfo<Component>* f = c.type().FindField(field);
    if (!f) {
        ADD_FAILURE() << c.typeName() << " registers no field " << field;
        return Json();
    }
    return f->access->Save(c);
}

}  // namespace sq::test
