#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/PointerEvents.h"

namespace sq {

class PhotoAlbum;

/// The album's full-screen view takes the finger: a swipe to the left shows the next (older)
/// photo, to the right the newer one.
class AlbumViewer : public Component, public PointerHandler {
public:
    static constexpr const char* kTypeName = "AlbumViewer";
    static void Describe(TypeBuilder<AlbumViewer>& t);

    /// A swipe is a sideways travel of at least this fraction of the screen's width, more
    /// sideways than upright.
    float swipeFraction = 0.12f;

    void OnPointerUp(const PointerEventData& e) override;

private:
    Ref<PhotoAlbum> _album;
};

}  // namespace sq
