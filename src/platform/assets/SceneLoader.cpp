#include "platform/assets/SceneLoader.h"

#include <cmath>
#include <unordered_map>

#include "platform/assets/AssetError.h"
#include "platform/assets/ContentReader.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"

namespace sq {
namespace {

// Being a function-local static, the map is built on first use, so a handler can be registered
// even during another file's static initialisation.
std::map<std::string, SceneLoader::ObjectKeyHandler>& ExtraKeys() {
    static std::map<std::string, SceneLoader::ObjectKeyHandler> keys;
    return keys;
}

std::map<std::string, SceneLoader::ComponentCheck>& ComponentChecks() {
    static std::map<std::string, SceneLoader::ComponentCheck> checks;
    return checks;
}

// An object's own keys, then the ones runtime modules registered ("model").
std::vector<std::string> ObjectKeys() {
    std::vector<std::string> keys = {"active", "children", "components", "id",      "layer",
                                     "name",   "position", "rotation",   "scale", "tag"};
    for (const auto& [key, handler] : ExtraKeys()) keys.push_back(key);
    return keys;
}

// Deepest nesting of objects a scene may have (the meadow goes 6 deep). Deeper files are refused
// rather than walked: each level costs stack and a longer JSON path for the messages.
constexpr int kMaxObjectDepth = 100;
// Largest coordinate, angle or scale a scene may give an object: far beyond any level, yet small
// enough that physics and rendering stay finite.
constexpr float kMaxTransformValue = 1e6f;

class FileLoadContext final : public LoadContext {
public:
    // "id" names an object of the file; "id/Child/Grandchild" an object below it by names, such
    // as a node its model built (those have no ids of their own).
    SceneObject* FindObject(const std::string& id) override {
        // Traced for "car/Body/Wheel": slash is 3, so "car" is looked up in ids; next is 8, giving
        // the 4 letters "Body"; then next is npos and the rest, "Wheel", ends the walk. Without a
        // slash the whole string is the id.
        size_t slash = id.find('/');
        auto it = ids.find(id.substr(0, slash));
        if (it == ids.end()) return nullptr;
        SceneObject* o = it->second;
        while (o && slash != std::string::npos) {
            const size_t next = id.find('/', slash + 1);
            const size_t count = next == std::string::npos ? std::string::npos : next - slash - 1;
            const std::string name = id.substr(slash + 1, count);
            SceneObject* below = nullptr;
            // The first child with the name wins, so a later sibling of the same name can't be
            // reached by such a path.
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
    // Fixes run in the order they were deferred, when Builder::Finish is called. A fix must not
    // defer another, since Finish is iterating over this vector.
    void Defer(std::function<void()> fix) override { fixes.push_back(std::move(fix)); }

    // Filled by Builder::Object as objects are made, so a lookup is complete only once both lists
    // have been read.
    std::unordered_map<std::string, SceneObject*> ids;
    std::vector<std::function<void()>> fixes;
};

class Builder {
public:
    Builder(Scene& scene, const AssetRoot& assets, const ContentReader& reader)
        : scene_(scene), assets_(assets), r_(reader), objectKeys_(ObjectKeys()) {}

    SceneObject& Object(const Json& j, const std::string& path, SceneObject* parent, bool asTemplate, int depth = 1) {
        r_.Object(j, path, "with \"name\", \"components\", ...");
        if (depth > kMaxObjectDepth) {
            r_.Fail(path, "objects nested at most " + std::to_string(kMaxObjectDepth) + " deep");
        }
        r_.OnlyKeys(j, path, objectKeys_, "an object key");
        if (!j.contains("name")) r_.Fail(path + ".name", "a string");
        const std::string name = r_.String(j["name"], path + ".name");
        SceneObject& o = asTemplate && !parent ? scene_.CreateTemplate(name) : scene_.CreateObject(name, parent);
        if (j.contains("id")) {
            const std::string id = r_.String(j["id"], path + ".id");
            if (id.empty()) r_.Fail(path + ".id", "a non-empty id");
            if (ctx_.ids.count(id)) r_.Fail(path + ".id", "an id used once in the file ('" + id + "' is taken)");
            ctx_.ids[id] = &o;
            o.SetId(id);
        }
        if (j.contains("tag")) o.SetTag(r_.String(j["tag"], path + ".tag"));
        if (j.contains("layer")) {
            const Json& l = j["layer"];
            if (!l.is_number_integer() || l.get<int>() < 0 || l.get<int>() > 31) {
                r_.Fail(path + ".layer", "a layer number 0..31");
            }
            o.SetLayer(l.get<int>());
        }
        if (j.contains("active")) o.SetActive(r_.Bool(j["active"], path + ".active"));
        Vec3 pos(0.f), rot(0.f), scale(1.f);
        Load(pos, j, "position", path);
        Load(rot, j, "rotation", path);
        Load(scale, j, "scale", path);
        o.transform().SetLocalPosition(pos);
        o.transform().SetLocalEulerAngles(rot);
        o.transform().SetLocalScale(scale);

        for (auto& entry : ExtraKeys()) {
            // Named apart: the browser's compiler does not let a lambda capture a structured binding.
            const std::string& key = entry.first;
            const SceneLoader::ObjectKeyHandler& handler = entry.second;
            if (!j.contains(key)) continue;
            ctx_.path = path + "." + key;
            ObjectKeyContext okc{scene_, o, assets_, ctx_};
            Fielded([&] { handler(j[key], okc); });
        }
        if (j.contains("components")) {
            const Json& comps = List(j["components"], path + ".components", "an array of components");
            for (size_t i = 0; i < comps.size(); ++i) Component(o, comps[i], ContentReader::Index(path + ".components", i));
        }
        if (j.contains("children")) {
            const Json& kids = List(j["children"], path + ".children", "an array of objects");
            for (size_t i = 0; i < kids.size(); ++i) {
                Object(kids[i], ContentReader::Index(path + ".children", i), &o, asTemplate, depth + 1);
            }
        }
        return o;
    }

    void Component(SceneObject& o, const Json& j, const std::string& path) {
        r_.Object(j, path, "a component: {\"type\": ..., \"fields\": {...}}");
        r_.OnlyKeys(j, path, {"type", "enabled", "fields"}, "a component key");
        if (!j.contains("type")) r_.Fail(path + ".type", "a string");
        const std::string typeName = r_.String(j["type"], path + ".type");
        const ComponentType* type = TypeRegistry::Find(typeName);
        if (!type) r_.Fail(path + ".type", "a registered component type ('" + typeName + "' is unknown)");
        if (!type->create) r_.Fail(path + ".type", "a type that scenes can create ('" + typeName + "')");
        std::unique_ptr<sq::Component> c = type->create();
        if (j.contains("enabled")) c->SetEnabled(r_.Bool(j["enabled"], path + ".enabled"));
        if (j.contains("fields")) {
            ctx_.path = path + ".fields";
            Fielded([&] { LoadFields<sq::Component>(*c, type->fields, j["fields"], ctx_, typeName.c_str()); });
        }
        sq::Component* raw = o.AddComponent(std::move(c));
        made_.push_back({raw, path});
    }

    // References are set once every object exists; then each component's own validators and
    // the registered checks run, all before any creation step.
    void Finish() {
        for (auto& fix : ctx_.fixes) Fielded(fix);
        for (auto& [c, path] : made_) {
            for (const auto& check : c->type().validators) {
                if (auto problem = check(*c)) r_.Fail(path + ".fields", *problem);
            }
            auto it = ComponentChecks().find(c->typeName());
            if (it == ComponentChecks().end()) continue;
            if (auto problem = it->second(*c, assets_)) {
                r_.Fail(problem->field.empty() ? path : path + ".fields." + problem->field, problem->expected);
            }
        }
    }

private:
    // Field loading reports through FieldError; the file's reader names the file.
    template <class F>
    void Fielded(F&& load) {
        try {
            load();
        } catch (const FieldError& e) {
            r_.Fail(e.path(), e.expected());
        }
    }

    const Json& List(const Json& j, const std::string& path, const char* expected) const {
        if (!j.is_array()) r_.Fail(path, expected);
        return j;
    }

    void Load(Vec3& v, const Json& j, const char* key, const std::string& path) {
        if (!j.contains(key)) return;
        ctx_.path = path + "." + key;
        Fielded([&] { FieldTraits<Vec3>::Load(v, j[key], ctx_); });
        for (int i = 0; i < 3; ++i) {
            if (!(std::fabs(v[i]) <= kMaxTransformValue)) r_.Fail(ctx_.path, "[x, y, z] with values from -1e6 to 1e6");
        }
    }

    Scene& scene_;
    const AssetRoot& assets_;
    const ContentReader& r_;
    const std::vector<std::string> objectKeys_;
    FileLoadContext ctx_;
    std::vector<std::pair<sq::Component*, std::string>> made_;
};

}  // namespace

// Registering a key again replaces its handler. It must happen before a scene using the key is
// loaded, or Object refuses the key as unknown.
void SceneLoader::RegisterObjectKey(const std::string& key, ObjectKeyHandler handler) {
    ExtraKeys()[key] = std::move(handler);
}

void SceneLoader::RegisterComponentCheck(const std::string& typeName, ComponentCheck check) {
    ComponentChecks()[typeName] = std::move(check);
}

void SceneLoader::UnregisterComponentCheck(const std::string& typeName) { ComponentChecks().erase(typeName); }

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
    const ContentReader r(fileName);
    const Json doc = r.Parse(text);
    r.Object(doc, "", "with \"objects\" and \"templates\"");
    r.OnlyKeys(doc, "", {"format", "objects", "templates"}, "a top-level key");
    std::vector<SceneObject*> roots;
    Scene::LoadBatch batch(scene);
    try {
        Builder b(scene, assets_, r);
        for (const char* list : {"templates", "objects"}) {
            if (!doc.contains(list)) continue;
            const Json& arr = doc[list];
            if (!arr.is_array()) r.Fail(list, "an array of objects");
            const bool tpl = std::string(list) == "templates";
            for (size_t i = 0; i < arr.size(); ++i) {
                SceneObject& o = b.Object(arr[i], ContentReader::Index(list, i), nullptr, tpl);
                if (!tpl) roots.push_back(&o);
            }
        }
        b.Finish();
    } catch (const ContentError&) {
        batch.Abandon();
        throw;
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
