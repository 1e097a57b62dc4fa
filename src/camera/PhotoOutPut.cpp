#include "camera/PhotoOutPut.h"

#include <string>

#include "platform/core/FieldJson.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

namespace sq {

void PhotoOutPut::Describe(TypeBuilder<PhotoOutPut>& t) {
    t.Field("_imagePhotoOutPut", &PhotoOutPut::_imagePhotoOutPut)
        .Field("_renderer", &PhotoOutPut::_renderer)
        .Field("_materials", &PhotoOutPut::_materials)
        .Validate([](const PhotoOutPut& p) -> std::optional<std::string> {
            // kPhotoMaterial is an index, so index 1 needs a list of at least 2.
            const size_t needed = kPhotoMaterial + 1;
            if (p._materials.size() < needed) {
                return "_materials with at least " + std::to_string(needed) +
                       " materials (the photo goes on the second), not " + std::to_string(p._materials.size());
            }
            for (size_t i = 0; i < p._materials.size(); ++i) {
                if (!p._materials[i]) return "_materials[" + std::to_string(i) + "] a material, not null";
            }
            return std::nullopt;
        });
}

void PhotoOutPut::ShowPhoto(const std::shared_ptr<Texture2D>& textureInput) {
    // The load check guarantees the entry; a list emptied by code since is its own fault.
    _materials.at(kPhotoMaterial)->SetTexture("_MainTex", textureInput);
    // The renderer receives the full list, so _materials must also hold the model's other
    // materials.
    _renderer->SetMaterials(_materials);
}

}  // namespace sq
