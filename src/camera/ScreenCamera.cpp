#include "camera/ScreenCamera.h"

#include "platform/core/FieldJson.h"
#include "platform/core/SceneObject.h"

namespace sq {

void ScreenCamera::Describe(TypeBuilder<ScreenCamera>& t) {
    t.Field("_imagePhoto", &ScreenCamera::_imagePhoto)
        .Field("_rawImagePhoto", &ScreenCamera::_rawImagePhoto)
        .Operation("StartPhoto", &ScreenCamera::StartPhoto)
        .Operation("EndPhoto", &ScreenCamera::EndPhoto)
        .Operation("NextPhoto", &ScreenCamera::NextPhoto);
}

void ScreenCamera::StartPhoto() { gameObject().SetActive(false); }

void ScreenCamera::EndPhoto() {
    // The live view goes off before the overlay returns, so it does not reappear with it.
    _rawImagePhoto->SetActive(false);
    gameObject().SetActive(true);
    _imagePhoto->SetActive(true);
}

void ScreenCamera::NextPhoto() {
    _rawImagePhoto->SetActive(true);
    _imagePhoto->SetActive(false);
}

}  // namespace sq
