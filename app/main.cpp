// snapquest: the game executable.
#include <cstdio>

#include <CLI/CLI.hpp>

#include "core/CoreTypes.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

int main(int argc, char** argv) {
    CLI::App cli{"Snapquest: a photography game"};
    bool headless = false;
    int frames = 10;
    cli.add_flag("--headless", headless, "Run without a window");
    cli.add_option("--frames", frames, "Frames to run")->check(CLI::PositiveNumber);
    CLI11_PARSE(cli, argc, argv);

    sq::RegisterCoreTypes();
    sq::Scene scene;
    scene.time().SetFixedStep(1.0 / 60.0);
    for (int i = 0; i < frames; ++i) scene.Tick();
    std::printf("Snapquest ran an empty scene for %d frames. The game is not playable yet: the "
                "meadow, walking and the camera come next.\n",
                frames);
    return 0;
}
