#pragma once
// Scene files: JSON with live objects and templates, each object with its transform, children
// and components, each component with its registered fields. References name another object by
// its "id" (a component reference takes that object's component of the field's type).
//
//   { "objects": [ { "id": "player", "name": "Player", "tag": "Player", "layer": 8,
//                    "active": true, "position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1],
//                    "components": [ { "type": "PlayerMove", "enabled": true,
//                                      "fields": { "_moveSpeed": 2.5, "_camera": "mainCamera" } } ],
//                    "children": [ ... ] } ],
//     "templates": [ ...objects kept outside the live scene... ] }
//
// Loading is all or nothing: any error throws SceneLoadError naming the file, the JSON path and
// what was expected, and the scene is left as it was. That includes what the registered
// component checks find (a mesh collider whose mesh is not in its model) before any creation step.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/AssetRoot.h"
#include "platform/assets/ContentError.h"
#include "platform/core/Fields.h"

namespace sq {

class Component;
class Scene;
class SceneObject;

/// A scene file that could not be loaded: the content error every content reader throws.
using SceneLoadError = ContentError;

/// What an extra object key (such as "model") gets to work with while loading.
struct ObjectKeyContext {
    Scene& scene;
    SceneObject& object;
    const AssetRoot& assets;
    LoadContext& load;
};

/// Loads scene files into a Scene.
class SceneLoader {
public:
    explicit SceneLoader(const AssetRoot& assets) : assets_(assets) {}

    /// Loads the file (an asset path) into the scene; returns the root objects made.
    std::vector<SceneObject*> Load(Scene& scene, const std::string& assetPath) const;
    /// Loads from JSON text; `fileName` is used in messages.
    std::vector<SceneObject*> LoadText(Scene& scene, const std::string& text,
                                       const std::string& fileName) const;

    /// Handler of an extra object key: run after the object's own keys, before its components.
    using ObjectKeyHandler = std::function<void(const Json& value, ObjectKeyContext& ctx)>;
    /// Lets a runtime module read its own object key (for instance "model").
    static void RegisterObjectKey(const std::string& key, ObjectKeyHandler handler);

    /// What a component check found wrong: the field it is in and what would fit.
    struct Problem {
        std::string field;
        std::string expected;
    };
    /// Checks a component of one type once every object of the file exists and its references
    /// are set, before any creation step; may load what the component needs (a collider's mesh).
    using ComponentCheck = std::function<std::optional<Problem>(Component& component, const AssetRoot& assets)>;
    /// Installs the check for a component type (replacing one installed before).
    static void RegisterComponentCheck(const std::string& typeName, ComponentCheck check);
    /// Removes it (a runtime that installed it is going away).
    static void UnregisterComponentCheck(const std::string& typeName);

private:
    const AssetRoot& assets_;
};

}  // namespace sq
