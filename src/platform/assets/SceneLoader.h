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
// what was expected, and the scene is left as it was.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/assets/AssetRoot.h"
#include "platform/core/Fields.h"

namespace sq {

class Scene;
class SceneObject;

/// A scene file that could not be loaded.
class SceneLoadError : public std::runtime_error {
public:
    SceneLoadError(const std::string& file, const std::string& path, const std::string& expected);
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    const std::string& expected() const { return expected_; }

private:
    std::string file_, path_, expected_;
};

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

private:
    const AssetRoot& assets_;
};

}  // namespace sq
