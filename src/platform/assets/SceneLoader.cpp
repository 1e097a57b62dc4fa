#include "platform/assets/SceneLoader.h"

#include <cmath>
#include <set>
#include <unordered_map>

#include "platform/assets/AssetError.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"

namespace sq {
namespace {

std::map<std::string, SceneLoader::ObjectKeyHandler>& ExtraKeys() {
    static std::map<std::string, SceneLoader::ObjectKeyHandler> keys;
    return keys;
}

const std::set<std::string>& ObjectKeys() {
    static const std::set<std::string> keys = {"id",       "name",  "tag",        "layer",
                                               "active",   "position", "rotation", "scale",
                                               "components", "children"};
    return keys;
}

// Deepest nesting of objects a scene may have (the meadow goes 6 deep). Deeper files are refused
// rather than walked: each level costs stack and a longer JSON path for the messages.
constexpr int kMaxObjectDepth = 100;
// Largest coordinate, angle or scale a scene may give an object: far beyond any level, yet small
// enough that physics and rendering stay finite.
constexpr float kMaxTransformValue = 1e6f;

// Thrown inside the loader; turned into SceneLoadError with the file name at the top.
struct PathError {
    std::string path;
    std::string expected;
};

class FileLoadContext final : public LoadContext {
public:
    // "id" names an object of the file; "id/Child/Grandchild" an object below it by names, such
    // as a node its model built (those have no ids of their own).
    SceneObject* FindObject(const std::string& id) override {
        size_t slash = id.find('/');
        auto it = ids.find(id.substr(0, slash));
        if (it == ids.end()) return nullptr;
        SceneObject* o = it->second;
        while (o && slash != std::string::npos) {
            const size_t next = id.find('/', slash + 1);
            const size_t count = next == std::string::npos ? std::string::npos : next - slash - 1;
            const std::string name = id.substr(slash + 1, count);
            SceneObject* below = nullptr;
            for (SceneObject* child : o->children()) {
                if (child->name() == name) {
                    below = child;
                    break;
                }
            }
            o = below;
            slash = next;
        }
        return o;
    }
    void Defer(std::function<void()> fix) override { fixes.push_back(std::move(fix)); }

    std::unordered_map<std::string, SceneObject*> ids;
    std::vector<std::function<void()>> fixes;
};

class Builder {
public:
    Builder(Scene& scene, const AssetRoot& assets) : scene_(scene), assets_(assets) {}

    SceneObject& Object(const Json& j, const std::string& path, SceneObject* parent, bool asTemplate, int depth = 1) {
        if (!j.is_object()) throw PathError{path, "an object (with \"name\", \"components\", ...)"};
        if (depth > kMaxObjectDepth) {
            throw PathError{path, "objects nested at most " + std::to_string(kMaxObjectDepth) + " deep"};
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!ObjectKeys().count(it.key()) && !ExtraKeys().count(it.key())) {
                std::string known;
                for (const auto& k : ObjectKeys()) known += (known.empty() ? "" : ", ") + k;
                for (const auto& [k, h] : ExtraKeys()) known += ", " + k;
                throw PathError{path + "." + it.key(), "an object key (known: " + known + ")"};
            }
        }
        const std::string name = String(j, "name", path, "object");
        SceneObject& o = asTemplate && !parent ? scene_.CreateTemplate(name) : scene_.CreateObject(name, parent);
        if (j.contains("id")) {
            const std::string id = String(j, "id", path, "");
            if (id.empty()) throw PathError{path + ".id", "a non-empty id"};
            if (ctx_.ids.count(id)) throw PathError{path + ".id", "an id used once in the file ('" + id + "' is taken)"};
            ctx_.ids[id] = &o;
            o.SetId(id);
        }
        if (j.contains("tag")) o.SetTag(String(j, "tag", path, "Untagged"));
        if (j.contains("layer")) {
            const Json& l = j["layer"];
            if (!l.is_number_integer() || l.get<int>() < 0 || l.get<int>() > 31) {
                throw PathError{path + ".layer", "a layer number 0..31"};
            }
            o.SetLayer(l.get<int>());
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) throw PathError{path + ".active", "true or false"};
            o.SetActive(j["active"].get<bool>());
        }
        Vec3 pos(0.f), rot(0.f), scale(1.f);
        Load(pos, j, "position", path);
        Load(rot, j, "rotation", path);
        Load(scale, j, "scale", path);
        o.transform().SetLocalPosition(pos);
        o.transform().SetLocalEulerAngles(rot);
        o.transform().SetLocalScale(scale);

        for (auto& [key, handler] : ExtraKeys()) {
            if (!j.contains(key)) continue;
            ctx_.path = path + "." + key;
            ObjectKeyContext okc{scene_, o, assets_, ctx_};
            try {
                handler(j[key], okc);
            } catch (const FieldError& e) {
                throw PathError{e.path(), e.expected()};
            }
        }
        if (j.contains("components")) {
            const Json& comps = j["components"];
            if (!comps.is_array()) throw PathError{path + ".components", "an array of components"};
            for (size_t i = 0; i < comps.size(); ++i) {
                Component(o, comps[i], path + ".components[" + std::to_string(i) + "]");
            }
        }
        if (j.contains("children")) {
            const Json& kids = j["children"];
            if (!kids.is_array()) throw PathError{path + ".children", "an array of objects"};
            for (size_t i = 0; i < kids.size(); ++i) {
                Object(kids[i], path + ".children[" + std::to_string(i) + "]", &o, asTemplate, depth + 1);
            }
        }
        return o;
    }

    void Component(SceneObject& o, const Json& j, const std::string& path) {
        if (!j.is_object()) throw PathError{path, "a component: {\"type\": ..., \"fields\": {...}}"};
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields") {
                throw PathError{path + "." + it.key(), "a component key (known: type, enabled, fields)"};
            }
        }
        const std::string typeName = String(j, "type", path, "");
        const ComponentType* type = TypeRegistry::Find(typeName);
        if (!type) throw PathError{path + ".type", "a registered component type ('" + typeName + "' is unknown)"};
        if (!type->create) throw PathError{path + ".type", "a type that scenes can create ('" + typeName + "')"};
        std::unique_ptr<sq::Component> c = type->create();
        if (j.contains("enabled")) {
            if (!j["enabled"].is_boolean()) throw PathError{path + ".enabled", "true or false"};
            c->SetEnabled(j["enabled"].get<bool>());
        }
        if (j.contains("fields")) {
            ctx_.path = path + ".fields";
            try {
                LoadFields<sq::Component>(*c, type->fields, j["fields"], ctx_, typeName.c_str());
            } catch (const FieldError& e) {
                throw PathError{e.path(), e.expected()};
            }
        }
        sq::Component* raw = o.AddComponent(std::move(c));
        made_.push_back({raw, path});
    }

    void Finish() {
        for (auto& fix : ctx_.fixes) {
            try {
                fix();
            } catch (const FieldError& e) {
                throw PathError{e.path(), e.expected()};
            }
        }
        for (auto& [c, path] : made_) {
            for (const auto& check : c->type().validators) {
                if (auto problem = check(*c)) throw PathError{path + ".fields", *problem};
            }
        }
    }

private:
    static std::string String(const Json& j, const char* key, const std::string& path, const char* dflt) {
        if (!j.contains(key)) {
            if (std::string(key) == "name" || std::string(key) == "type") throw PathError{path + "." + key, "a string"};
            return dflt;
        }
        if (!j[key].is_string()) throw PathError{path + "." + key, "a string"};
        return j[key].get<std::string>();
    }
    void Load(Vec3& v, const Json& j, const char* key, const std::string& path) {
        if (!j.contains(key)) return;
        ctx_.path = path + "." + key;
        try {
            FieldTraits<Vec3>::Load(v, j[key], ctx_);
        } catch (const FieldError& e) {
            throw PathError{e.path(), e.expected()};
        }
        for (int i = 0; i < 3; ++i) {
            if (!(std::fabs(v[i]) <= kMaxTransformValue)) {
                throw PathError{ctx_.path, "[x, y, z] with values from -1e6 to 1e6"};
            }
        }
    }

    Scene& scene_;
    const AssetRoot& assets_;
    FileLoadContext ctx_;
    std::vector<std::pair<sq::Component*, std::string>> made_;
};

}  // namespace

SceneLoadError::SceneLoadError(const std::string& file, const std::string& path, const std::string& expected)
    : std::runtime_error(file + ": " + (path.empty() ? std::string("(top)") : path) + ": expected " + expected),
      file_(file), path_(path), expected_(expected) {}

void SceneLoader::RegisterObjectKey(const std::string& key, ObjectKeyHandler handler) {
    ExtraKeys()[key] = std::move(handler);
}

std::vector<SceneObject*> SceneLoader::Load(Scene& scene, const std::string& assetPath) const {
    std::string text;
    try {
        text = assets_.ReadText(assetPath);
    } catch (const AssetError& e) {
        throw SceneLoadError(assetPath, "", std::string("a readable scene file (") + e.what() + ")");
    }
    return LoadText(scene, text, assetPath);
}

std::vector<SceneObject*> SceneLoader::LoadText(Scene& scene, const std::string& text,
                                                const std::string& fileName) const {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        // Not only parse errors: a number too large for a double (1e400) is an out-of-range error.
        throw SceneLoadError(fileName, "", std::string("valid JSON (") + e.what() + ")");
    }
    if (!doc.is_object()) throw SceneLoadError(fileName, "", "an object with \"objects\" and \"templates\"");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "objects" && it.key() != "templates" && it.key() != "format") {
            throw SceneLoadError(fileName, it.key(), "a top-level key (known: format, objects, templates)");
        }
    }
    std::vector<SceneObject*> roots;
    Scene::LoadBatch batch(scene);
    try {
        Builder b(scene, assets_);
        for (const char* list : {"templates", "objects"}) {
            if (!doc.contains(list)) continue;
            const Json& arr = doc[list];
            if (!arr.is_array()) throw PathError{list, "an array of objects"};
            const bool tpl = std::string(list) == "templates";
            for (size_t i = 0; i < arr.size(); ++i) {
                SceneObject& o = b.Object(arr[i], std::string(list) + "[" + std::to_string(i) + "]", nullptr, tpl);
                if (!tpl) roots.push_back(&o);
            }
        }
        b.Finish();
    } catch (const PathError& e) {
        batch.Abandon();
        throw SceneLoadError(fileName, e.path, e.expected);
    } catch (const AssetError& e) {
        batch.Abandon();
        throw SceneLoadError(fileName, "", std::string("assets that exist (") + e.what() + ")");
    } catch (const std::exception& e) {
        batch.Abandon();
        throw SceneLoadError(fileName, "", std::string("a loadable scene (") + e.what() + ")");
    }
    return roots;
}

}  // namespace sq
