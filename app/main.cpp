// snapquest: the game executable. Registers the game's component types, then runs the app.
#include "core/CoreTypes.h"
#include "platform/app/App.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"

int main(int argc, char** argv) {
    int code = 0;
    auto options = sq::ParseAppOptions(argc, argv, code);
    if (!options) return code;
    sq::RegisterRenderTypes();
    sq::RegisterUiTypes();
    sq::RegisterCoreTypes();
    sq::App app;
    return app.Run(*options);
}
