#include "camera/AlbumViewer.h"

#include <cmath>

#include "camera/PhotoAlbum.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Screen.h"

namespace sq {

void AlbumViewer::Describe(TypeBuilder<AlbumViewer>& t) {
    t.Field("_album", &AlbumViewer::_album).Field("swipeFraction", &AlbumViewer::swipeFraction);
}

void AlbumViewer::OnPointerUp(const PointerEventData& e) {
    PhotoAlbum* album = _album.get();
    if (!album) return;
    const Vec2 travel = e.position - e.pressPosition;
    const float needed = swipeFraction * static_cast<float>(Screen::width());
    if (std::abs(travel.x) < needed || std::abs(travel.x) <= std::abs(travel.y)) return;
    // The finger pulls the next photo in from the right, as on a phone's gallery.
    album->Step(travel.x < 0.f ? 1 : -1);
}

}  // namespace sq
