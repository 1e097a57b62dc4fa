// snapquest: the game executable. Registers the component types, then runs the app (a window, or
// headless with --headless).
#include "GameTypes.h"
#include "camera/PhotoAlbum.h"
#include "platform/app/App.h"

int main(int argc, char** argv) {
    int code = 0;
    auto options = sq::ParseAppOptions(argc, argv, code);
    if (!options) return code;
    sq::RegisterGameTypes();
    // The album saves photos only when asked to (--photos DIR).
    sq::PhotoAlbum::SetPhotoFolder(options->photosDir);
    sq::App app;
    return app.Run(*options);
}
