#pragma once

#include <SDL.h>

#include <glm/vec2.hpp>
#include <string>

namespace sq {

// How the window and its GL context are made.
struct GlContextSettings {
    std::string title = "Snapquest";  // window caption
    int widthPx = 540;                // window width in pixels (portrait phone default)
    int heightPx = 960;               // window height in pixels
    bool headless = false;            // true: SDL's offscreen driver, real GL without a display
    bool vsync = true;                // wait for the display on Swap() (ignored when headless)
    bool resizable = false;           // let the user resize a desktop window
    int msaaSamples = 0;              // anti-aliasing of the default framebuffer; 0 = off (falls
                                      // back to off when the driver has no such configuration).
                                      // Off by default: the 3D is multisampled offscreen (see
                                      // RenderSystem), so the low quality can turn it off.
};

// An SDL window with a current OpenGL ES 3.0 context (24-bit depth). Throws std::runtime_error
// with SDL's reason when the window or the context cannot be made.
class GlContext {
public:
    explicit GlContext(const GlContextSettings& settings = {});
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Presents the back buffer; read the default framebuffer before this, not after.
    void Swap();
    // Makes this context current again (after another context was used).
    void MakeCurrent();
    // Size of the default framebuffer in pixels (may exceed the window size on high-DPI screens).
    glm::ivec2 DrawableSizePx() const;
    // Size of the window in screen coordinates.
    glm::ivec2 WindowSize() const;
    // True when made with SDL's offscreen driver.
    bool Headless() const { return headless_; }
    // SDL's name of the video driver in use ("offscreen", "x11", "wayland", ...).
    std::string VideoDriver() const;
    // Samples per pixel of the default framebuffer (0 = not multisampled).
    int MsaaSamples() const;
    // GL_VERSION as the driver reports it.
    std::string GlVersion() const;
    // The SDL window, for input and the window title.
    SDL_Window* Window() const { return window_; }

private:
    void Destroy();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool headless_ = false;
    bool overrodeDriverHint_ = false;
};

}  // namespace sq
