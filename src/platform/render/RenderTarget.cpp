#include "platform/render/RenderTarget.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/render/SampleResolve.h"
#include "platform/render/Screenshot.h"

#ifndef __EMSCRIPTEN__
#include <GLES3/gl31.h>
#endif

namespace sq {

namespace {

std::string StatusName(GLenum status) {
    switch (status) {
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "incomplete attachment";
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "missing attachment";
        case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS: return "attachment sizes differ";
        case GL_FRAMEBUFFER_UNSUPPORTED: return "format combination unsupported";
        case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE: return "multisample mismatch";
        // A code not listed keeps its number, so the 0 that GL returns when the query itself fails
        // reads "status 0".
        default: return "status " + std::to_string(status);
    }
}

// Checks whichever framebuffer is bound to GL_FRAMEBUFFER, so it must be called while the new one
// is still bound. A failure reads like "RenderTarget: 256x128 framebuffer is not complete (missing
// attachment)".
GLenum CheckComplete(const char* what, int width, int height) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return status;
    throw std::runtime_error(std::string("RenderTarget: ") + std::to_string(width) + "x" +
                             std::to_string(height) + " " + what + " is not complete (" +
                             StatusName(status) + ")");
}

}  // namespace

RenderTarget::RenderTarget(int width, int height, const RenderTargetSettings& settings)
    : color_(width, height, settings.format == TextureFormat::RGB8 ? TextureFormat::RGB8 : TextureFormat::RGBA8,
             nullptr, TextureSettings{settings.filter, false, false}) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::clamp(settings.samples, 0, maxSamples);

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    try {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width,
                                         height);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        const GLenum samplesFormat = color_.Format() == TextureFormat::RGB8 ? GL_RGB8 : GL_RGBA8;
        if (samples_ > 0 && SampleResolve::Supported()) {
            // Samples in a texture, which our own resolve program reads (see SampleResolve).
            samplesInTexture_ = MakeSampleTexture(samplesFormat, width, height);
        }
        if (samples_ > 0 && !samplesInTexture_) {
            glGenRenderbuffers(1, &samplesColor_);
            glBindRenderbuffer(GL_RENDERBUFFER, samplesColor_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, samplesFormat, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      samplesColor_);
        } else if (samples_ == 0) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   color_.Id(), 0);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        CheckComplete("framebuffer", width, height);
        if (samples_ > 0) {
            glGenFramebuffers(1, &resolveFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   color_.Id(), 0);
            CheckComplete("resolve framebuffer", width, height);
        }
    } catch (...) {
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        Release();
        throw;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

bool RenderTarget::MakeSampleTexture([[maybe_unused]] GLenum format, [[maybe_unused]] int width,
                                     [[maybe_unused]] int height) {
#ifndef __EMSCRIPTEN__
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &samplesColor_);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, samplesColor_);
    glTexStorage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples_, format, width, height, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    if (glGetError() == GL_NO_ERROR) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, samplesColor_, 0);
        return true;
    }
    glDeleteTextures(1, &samplesColor_);  // not for this count or format: a renderbuffer then
    samplesColor_ = 0;
#endif
    return false;
}

RenderTarget::~RenderTarget() { Release(); }

RenderTarget::RenderTarget(RenderTarget&& other) noexcept
    : color_(std::move(other.color_)),
      depth_(std::exchange(other.depth_, 0)),
      fbo_(std::exchange(other.fbo_, 0)),
      samplesColor_(std::exchange(other.samplesColor_, 0)),
      resolveFbo_(std::exchange(other.resolveFbo_, 0)),
      samples_(std::exchange(other.samples_, 0)),
      samplesInTexture_(std::exchange(other.samplesInTexture_, false)),
      generation_(other.generation_) {}

RenderTarget& RenderTarget::operator=(RenderTarget&& other) noexcept {
    if (this != &other) {
        Release();
        color_ = std::move(other.color_);
        depth_ = std::exchange(other.depth_, 0);
        fbo_ = std::exchange(other.fbo_, 0);
        samplesColor_ = std::exchange(other.samplesColor_, 0);
        resolveFbo_ = std::exchange(other.resolveFbo_, 0);
        samples_ = std::exchange(other.samples_, 0);
        samplesInTexture_ = std::exchange(other.samplesInTexture_, false);
        generation_ = other.generation_;
    }
    return *this;
}

void RenderTarget::Release() {
    if (generation_ != GlGeneration()) {  // names of a context that is gone
        fbo_ = resolveFbo_ = depth_ = samplesColor_ = 0;
        return;
    }
    if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
    if (resolveFbo_ != 0) glDeleteFramebuffers(1, &resolveFbo_);
    if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
    if (samplesColor_ != 0) {
        if (samplesInTexture_) {
            glDeleteTextures(1, &samplesColor_);
        } else {
            glDeleteRenderbuffers(1, &samplesColor_);
        }
    }
    fbo_ = resolveFbo_ = depth_ = samplesColor_ = 0;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, Width(), Height());
}

void RenderTarget::Resolve() const {
    if (samples_ == 0) return;
    GLint read = 0, draw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    if (samplesInTexture_) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        SampleResolve::Draw(samplesColor_, samples_, {Width(), Height()});
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // The scissor test clips blits too; a resolve must cover everything.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, Width(), Height(), 0, 0, Width(), Height(), GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
}

void RenderTarget::CopyTo(GLuint framebuffer) const {
    if (samplesInTexture_) {
        // The program writes any colour format: straight onto the other framebuffer.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        SampleResolve::Draw(samplesColor_, samples_, {Width(), Height()});
        return;
    }
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    // Samples resolve straight onto the other framebuffer when the driver takes that (same
    // colour format); otherwise through the colour texture. Tried once, then remembered.
    bool done = false;
    if (samples_ > 0 && directCopy_ != DirectCopy::No) {
        if (directCopy_ == DirectCopy::Untried) {
            while (glGetError() != GL_NO_ERROR) {
            }
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        glBlitFramebuffer(0, 0, Width(), Height(), 0, 0, Width(), Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (directCopy_ == DirectCopy::Untried) {
            directCopy_ = glGetError() == GL_NO_ERROR ? DirectCopy::Yes : DirectCopy::No;
        }
        done = directCopy_ == DirectCopy::Yes;
    }
    if (!done) {
        Resolve();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, samples_ > 0 ? resolveFbo_ : fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        glBlitFramebuffer(0, 0, Width(), Height(), 0, 0, Width(), Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void RenderTarget::BindDefault() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

PixelBuffer RenderTarget::ReadPixels(int x, int y, int width, int height, int channels) const {
    // On a 100x50 target, x = 60 with width 50 reaches 110 and throws before any GL call is made.
    if (x + width > Width() || y + height > Height()) {
        throw std::invalid_argument("RenderTarget::ReadPixels: region reaches past the " +
                                    std::to_string(Width()) + "x" + std::to_string(Height()) +
                                    " target");
    }
    Resolve();
    // GL cannot read pixels from a multisampled framebuffer, so with samples the freshly resolved
    // copy is read instead.
    return ReadFramebuffer(samples_ > 0 ? resolveFbo_ : fbo_, {x, y, width, height}, channels);
}

}  // namespace sq
