#pragma once

#include <GLES3/gl3.h>

#include <glm/vec2.hpp>

namespace sq {

// Resolves a multisampled colour texture by a small program of ours instead of a framebuffer blit.
// The average of a pixel's samples is the same; the reason is the software GL on desktop Linux
// (Mesa's llvmpipe): it builds the program behind a resolving blit at its first use in every run,
// which no disk cache keeps (about 80 ms of the first frame), while our program is cached like
// any other. Needs multisample textures (OpenGL ES 3.1); WebGL 2 has none and keeps the blit.
class SampleResolve {
public:
    // Whether the current context takes multisample textures (then Draw works).
    static bool Supported();
    // Averages each pixel's `samples` samples of `texture` (a 2D multisample texture of `sizePx`)
    // onto the bound draw framebuffer, from its bottom-left corner; every other GL state is as
    // it was afterwards. Throws std::runtime_error when the program cannot be built.
    static void Draw(GLuint texture, int samples, glm::ivec2 sizePx);
};

}  // namespace sq
