#include "platform/render/RenderTexture.h"

#include <algorithm>

#include "platform/render/RenderTarget.h"

namespace sq {

RenderTexture::RenderTexture(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}
RenderTexture::~RenderTexture() = default;

RenderTarget& RenderTexture::target() {
    if (target_ && target_->generation() != GlGeneration()) target_.reset();  // from an older context
    if (!target_) target_ = std::make_unique<RenderTarget>(width_, height_, RenderTargetSettings{TextureFilter::Linear, samples_});
    return *target_;
}

void RenderTexture::SetSamples(int samples) {
    samples = std::max(0, samples);
    if (samples == samples_) return;
    samples_ = samples;
    target_.reset();
}

}  // namespace sq
