#pragma once
#include "platform/render/GlGeneration.h"

#include <GLES3/gl3.h>

#include "platform/render/PixelBuffer.h"
#include "platform/render/Texture.h"

namespace sq {

// Options of a render target.
struct RenderTargetSettings {
    TextureFilter filter = TextureFilter::Linear;  // how the colour texture is sampled
    int samples = 0;  // multisample anti-aliasing (4 is cheap on phones); 0 = off
    // RGBA8, or RGB8 (what a screen without alpha holds: samples then resolve straight onto it).
    TextureFormat format = TextureFormat::RGBA8;
};

// An offscreen framebuffer: an RGBA8 (or RGB8) colour texture plus a 24-bit depth renderbuffer, optionally
// multisampled (drawn into sample buffers, resolved into the texture). Throws
// std::runtime_error when the driver reports it incomplete.
class RenderTarget {
public:
    /// The GL context count these names were made under (see GlGeneration).
    uint64_t generation() const { return generation_; }
    RenderTarget(int width, int height, const RenderTargetSettings& settings = {});
    ~RenderTarget();
    RenderTarget(RenderTarget&& other) noexcept;
    RenderTarget& operator=(RenderTarget&& other) noexcept;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Draws into this target from now on, viewport set to the whole target.
    void Bind() const;
    // Draws into the default framebuffer again (viewport left to the caller).
    static void BindDefault();
    // Copies the samples into the colour texture; needed after drawing a multisampled target
    // and before using ColorTexture() (ReadPixels does it itself). A no-op without samples.
    void Resolve() const;
    // Copies the (resolved) colour onto the same place of another framebuffer of the same size or
    // larger, such as the screen (0). Leaves `framebuffer` bound for drawing.
    void CopyTo(GLuint framebuffer) const;
    // Copies a rectangle (pixels from the bottom-left) to the CPU; row 0 = bottom. 1, 3 or 4
    // channels.
    PixelBuffer ReadPixels(int x, int y, int width, int height, int channels) const;

    // The colour texture, for drawing the result (a photo, a preview) elsewhere.
    const Texture& ColorTexture() const { return color_; }
    // The framebuffer drawing goes to.
    GLuint Framebuffer() const { return fbo_; }
    // Samples per pixel actually in use (0 = not multisampled).
    int Samples() const { return samples_; }
    // Size in pixels.
    int Width() const { return color_.Width(); }
    int Height() const { return color_.Height(); }

private:
    void Release();
    // Multisampled colour as a texture (for SampleResolve), attached to the bound framebuffer;
    // false when the driver refuses it.
    bool MakeSampleTexture(GLenum format, int width, int height);

    Texture color_;
    GLuint depth_ = 0;
    GLuint fbo_ = 0;
    GLuint samplesColor_ = 0;  // multisampled colour, only with samples
    GLuint resolveFbo_ = 0;    // the texture's own framebuffer, only with samples
    int samples_ = 0;
    bool samplesInTexture_ = false;  // samplesColor_ is a texture resolved by SampleResolve, else a renderbuffer
    enum class DirectCopy { Untried, Yes, No };
    mutable DirectCopy directCopy_ = DirectCopy::Untried;  // samples straight onto another target
    uint64_t generation_ = GlGeneration();  // the context these names belong to
};

}  // namespace sq
