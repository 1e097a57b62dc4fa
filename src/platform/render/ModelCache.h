#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/ModelData.h"
#include "platform/math/Math.h"

namespace sq {

class AssetRoot;
class MeshAsset;
class Material;
class SceneObject;
class Scene;

/// A loaded model, shared by every object that shows it: its data, one mesh per glTF mesh and the
/// materials as the file describes them.
struct ModelAsset {
    ModelData data;
    std::vector<std::shared_ptr<MeshAsset>> meshes;        ///< by glTF mesh index
    std::vector<std::vector<int>> meshMaterials;           ///< per mesh, per submesh
    std::vector<std::shared_ptr<Material>> materials;      ///< prototypes, by material index
};

/// Loads each model file once.
class ModelCache {
public:
    /// The model at an asset path (throws AssetError on a missing or broken file).
    static std::shared_ptr<ModelAsset> Get(const AssetRoot& root, const std::string& path);
    static void Clear();

    /// Builds the model's node tree under `parent` (child objects named after the nodes, each with
    /// a MeshRenderer holding its own copies of the materials). Returns the objects made, by node.
    static std::vector<SceneObject*> Instantiate(Scene& scene, const ModelAsset& model, SceneObject& parent);
    /// Triangles of a node's mesh (all submeshes) in the node's space, for mesh colliders.
    static bool NodeTriangles(const ModelAsset& model, const std::string& node, std::vector<Vec3>& vertices,
                              std::vector<uint32_t>& indices);
};

}  // namespace sq
