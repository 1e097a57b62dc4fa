#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderFields.h"

namespace sq {

class Image;
class Material;
class MeshRenderer;
class Texture2D;

/// The photo in the world: puts the latest cropped picture on a model's second material.
class PhotoOutPut : public Component {
public:
    static constexpr const char* kTypeName = "PhotoOutPut";
    /// Loading refuses fewer than two materials (the picture goes on the second).
    static void Describe(TypeBuilder<PhotoOutPut>& t);

    /// The material that receives the photo.
    static constexpr size_t kPhotoMaterial = 1;

    /// Set in the scene; nothing reads it.
    Ref<Image> _imagePhotoOutPut{"_imagePhotoOutPut"};
    /// The model whose materials show the photo.
    Ref<MeshRenderer> _renderer{"_renderer"};
    /// The model's materials; the second one shows the photo.
    std::vector<std::shared_ptr<Material>> _materials;

    /// Puts the texture on the second material as "_MainTex" and gives the model all materials.
    void ShowPhoto(const std::shared_ptr<Texture2D>& textureInput);
};

}  // namespace sq
