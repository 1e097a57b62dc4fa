#include "player/PhotoInHand.h"

#include "camera/CameraPhotoController.h"
#include "platform/core/FieldJson.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace sq {

void PhotoInHand::Describe(TypeBuilder<PhotoInHand>& t) {
    t.Field("_picture", &PhotoInHand::_picture).Field("_cameraPhotoController", &PhotoInHand::_cameraPhotoController);
}

void PhotoInHand::OnLateUpdate() {
    MeshRenderer* picture = _picture.get();
    if (!picture || !picture->gameObject().activeInHierarchy()) return;
    CameraPhotoController* camera = _cameraPhotoController.get();
    if (!camera) return;
    const std::shared_ptr<Texture2D>& crop = camera->spriteTexture();
    // Compares pointers, not pixels. A null crop leaves the last picture on the print.
    if (!crop || crop == shown_) return;
    shown_ = crop;
    // The renderer's own copy, so the model's other instances keep their plain card.
    auto material = picture->material() ? std::make_shared<Material>(*picture->material()) : std::make_shared<Material>();
    material->unlit = true;
    material->SetTexture("_MainTex", crop);
    // Works on the whole list so that materials after the first are kept.
    std::vector<std::shared_ptr<Material>> materials = picture->materials();
    if (materials.empty()) materials.push_back(material);
    else materials.front() = material;
    picture->SetMaterials(std::move(materials));
}

}  // namespace sq
