/*
 * Keeps a size of at least 1x1 and builds the GPU target on demand, starting again with a new one
 * when the GL context has been replaced.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

#include "platform/render/RenderTarget.h"

namespace sq {

RenderTexture::RenderTexture(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}
RenderTexture::~RenderTexture() = default;

RenderTarget& RenderTexture::target() {
    if (target_ && target_->generation() != GlGeneration()) target_.reset();  // from an older context
    if (!target_) target_ = std::make_unique<RenderTarget>(width_, height_);
    return *target_;
}

}  // namespace sq
