#include "platform/render/GlContext.h"

#include <dlfcn.h>
#include "platform/render/GlGeneration.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace sq {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// SDL unloads the GL driver when video shuts down; leaks the driver keeps for itself are then
// reported from an unknown module, which no suppression can name. Under AddressSanitizer the
// driver libraries stay loaded for the whole process, so tools/lsan.supp can match them by name.
void PinDriverLibrariesForLeakReports() {
    static const bool pinned = [] {
        const char* libs[] = {"libEGL_mesa.so.0", "libGLESv2.so.2", "libEGL.so.1",
                              "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
        for (const char* lib : libs) dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        return true;
    }();
    (void)pinned;
}
#else
void PinDriverLibrariesForLeakReports() {}
#endif


constexpr const char* kOffscreenDriver = "offscreen";
constexpr int kColorBits = 8;   // per channel: RGBA8 back buffer, matches our PNG captures
// A headless back buffer keeps an alpha channel: the multisampled screen target takes the back
// buffer's format (so it can resolve straight onto it), and with alpha that is the format of the
// cameras' render textures too. A software GL builds its programs per target format, so the
// photo camera's view then reuses the programs of the main view instead of building its own at
// the first frame. A window keeps no alpha: a compositor could show it through.
constexpr int kHeadlessAlphaBits = 8;
constexpr int kDepthBits = 24;  // enough for a 0.1..500 m meadow without visible z-fighting
constexpr int kMaxWindowSidePx = 16384;  // beyond any real display; catches garbage sizes early

// Gives the driver choice back to the environment once our headless override is done.
void RestoreDriverHint() {
#if SDL_VERSION_ATLEAST(2, 24, 0)
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
#else
    // Older SDL (the browser port) cannot drop an override, so it gets the environment's value.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, SDL_getenv("SDL_VIDEODRIVER"), SDL_HINT_OVERRIDE);
#endif
}

std::runtime_error Error(const std::string& what) {
    return std::runtime_error("GlContext: " + what);
}

std::string SizeText(const GlContextSettings& s) {
    return std::to_string(s.widthPx) + "x" + std::to_string(s.heightPx);
}

}  // namespace

GlContext::GlContext(const GlContextSettings& settings) : headless_(settings.headless) {
    if (settings.widthPx <= 0 || settings.heightPx <= 0 || settings.widthPx > kMaxWindowSidePx ||
        settings.heightPx > kMaxWindowSidePx) {
        throw Error("window size " + SizeText(settings) + " is invalid; use 1.." +
                    std::to_string(kMaxWindowSidePx) + " pixels per side");
    }

    // The driver is chosen when the video subsystem starts, so a headless request must come first.
    const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (headless_) {
        if (videoWasUp) {
            const char* current = SDL_GetCurrentVideoDriver();
            if (current == nullptr || std::strcmp(current, kOffscreenDriver) != 0) {
                throw Error(std::string("a headless context needs SDL's offscreen driver, but video "
                                        "is already running on '") +
                            (current ? current : "?") +
                            "'; create the headless context before anything else starts SDL video");
            }
        } else {
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, kOffscreenDriver, SDL_HINT_OVERRIDE);
            overrodeDriverHint_ = true;
        }
    }
    PinDriverLibrariesForLeakReports();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const std::string reason = SDL_GetError();
        if (overrodeDriverHint_) RestoreDriverHint();
        throw Error("cannot start SDL video: " + reason);
    }

    if (!headless_) {
        // Without a display SDL falls back to a driver that shows nothing; a window there would
        // play on unseen. That is only right when the environment asked for that driver.
        const char* current = SDL_GetCurrentVideoDriver();
        const std::string driver = current ? current : "";
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the hint, else the environment
        if ((driver == kOffscreenDriver || driver == "dummy") && (asked == nullptr || driver != asked)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw Error("no display found (SDL could only start its '" + driver +
                        "' video driver, which shows nothing); to run without a display, pass --headless");
        }
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable && !headless_) flags |= SDL_WINDOW_RESIZABLE;
    // Not every driver offers a multisampled configuration: without one, try again without.
    std::string reason;
    for (const int samples : {std::max(settings.msaaSamples, 0), 0}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, kColorBits);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, kColorBits);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, kColorBits);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, headless_ ? kHeadlessAlphaBits : 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, settings.widthPx, settings.heightPx,
                                   flags);
        if (window_ == nullptr) {
            reason = "cannot create a " + SizeText(settings) + " OpenGL ES window";
        } else {
            context_ = SDL_GL_CreateContext(window_);
            if (context_ != nullptr) break;
            reason = "cannot create an OpenGL ES 3.0 context with a 24-bit depth buffer";
        }
        reason += std::string(" on video driver '") + VideoDriver() + "': " + SDL_GetError();
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        if (samples == 0) break;
    }
    if (context_ == nullptr) {
        const bool dummy = VideoDriver() == "dummy";
        Destroy();
        throw Error(reason + (dummy ? " (the dummy driver has no GL; use offscreen)" : ""));
    }
    SDL_GL_MakeCurrent(window_, context_);
    BumpGlGeneration();  // GPU objects cached from an earlier context are stale from now on

    // Mesa answers a 3.0 request with 3.2; anything below 3.0 cannot run our shaders.
    const std::string version = GlVersion();
    if (version.rfind("OpenGL ES 3", 0) != 0) {
        Destroy();
        throw Error("the driver gave '" + version + "', but OpenGL ES 3.0 or newer is needed");
    }
    SDL_GL_SetSwapInterval(settings.vsync && !headless_ ? 1 : 0);
}

GlContext::~GlContext() { Destroy(); }

void GlContext::Destroy() {
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (overrodeDriverHint_) {
        RestoreDriverHint();
        overrodeDriverHint_ = false;
    }
}

void GlContext::Swap() { SDL_GL_SwapWindow(window_); }

void GlContext::MakeCurrent() {
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        throw Error(std::string("cannot make the context current: ") + SDL_GetError());
    }
}

glm::ivec2 GlContext::DrawableSizePx() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 GlContext::WindowSize() const {
    glm::ivec2 size{0};
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

std::string GlContext::VideoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "none";
}

int GlContext::MsaaSamples() const {
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    return samples;
}

std::string GlContext::GlVersion() const {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return text ? text : "";
}

}  // namespace sq
