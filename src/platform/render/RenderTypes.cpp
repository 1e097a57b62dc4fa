#include "platform/render/RenderTypes.h"

#include "platform/assets/AssetError.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelCache.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/PointLight.h"

namespace sq {

/// Marks an object built from a model file (so dumps show which) and keeps the model alive.
class ModelInstance : public Component {
public:
    static constexpr const char* kTypeName = "ModelInstance";
    // Only the path is described as a field; the shared pointer is run-time state that holds the
    // model for as long as the component lives.
    static void Describe(TypeBuilder<ModelInstance>& t) { t.Field("model", &ModelInstance::model); }
    std::string model;
    std::shared_ptr<ModelAsset> asset;
};

void RegisterRenderTypes() {
    TypeRegistry::Ensure<Camera>();
    TypeRegistry::Ensure<MeshRenderer>();
    TypeRegistry::Ensure<Light>();
    TypeRegistry::Ensure<Environment>();
    TypeRegistry::Ensure<PointLight>();
    TypeRegistry::Ensure<ModelInstance>();
    TypeRegistry::Ensure<ParticleBurst>();
    SceneLoader::RegisterObjectKey("model", [](const Json& value, ObjectKeyContext& ctx) {
        if (!value.is_string() || value.get<std::string>().empty()) {
            throw FieldError(ctx.load.path, "a model file under the assets root, e.g. \"models/tree.gltf\"");
        }
        const std::string path = value.get<std::string>();
        std::shared_ptr<ModelAsset> model;
        try {
            model = ModelCache::Get(ctx.assets, path);
        } catch (const AssetError& e) {
            throw FieldError(ctx.load.path, std::string("a loadable model (") + e.what() + ")");
        }
        ModelCache::Instantiate(ctx.scene, *model, ctx.object);
        ModelInstance* mi = ctx.object.AddComponent<ModelInstance>();
        mi->model = path;
        mi->asset = model;
    });
}

}  // namespace sq
