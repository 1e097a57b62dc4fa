// snapquest: the game executable. Registers the component types, then runs the app (a window, or
// headless with --headless).
#include "GameTypes.h"
#include "platform/app/App.h"

int main(int argc, char** argv) {
    int code = 0;
    auto options = sq::ParseAppOptions(argc, argv, code);
    if (!options) return code;
    sq::RegisterGameTypes();
    sq::App app;
    return app.Run(*options);
}
