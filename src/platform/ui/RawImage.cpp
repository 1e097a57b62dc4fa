#include "platform/ui/RawImage.h"

#include "platform/core/FieldJson.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace sq {

void RawImage::Describe(TypeBuilder<RawImage>& t) {
    DescribeGraphic(t);
    t.Field("uvRect", &RawImage::uvRect);
}

RawImage::~RawImage() { HoldRenderTexture(nullptr); }

void RawImage::HoldRenderTexture(std::shared_ptr<RenderTexture> texture) {
    OnHidden();
    if (renderTexture_) renderTexture_->NoteHolder(-1);
    renderTexture_ = std::move(texture);
    if (renderTexture_) renderTexture_->NoteHolder(1);
    if (isShown()) OnShown();
}

void RawImage::OnShown() {
    if (renderTexture_ && !viewing_) {
        renderTexture_->NoteViewer(1);
        viewing_ = true;
    }
}

void RawImage::OnHidden() {
    if (renderTexture_ && viewing_) renderTexture_->NoteViewer(-1);
    viewing_ = false;
}

void RawImage::SetTexture(std::shared_ptr<RenderTexture> texture) {
    HoldRenderTexture(std::move(texture));
    texture2D_.reset();
}

void RawImage::SetTexture(std::shared_ptr<Texture2D> texture) {
    texture2D_ = std::move(texture);
    HoldRenderTexture(nullptr);
}

void RawImage::ClearTexture() {
    HoldRenderTexture(nullptr);
    texture2D_.reset();
}

Int2 RawImage::textureSize() const {
    if (renderTexture_) return Int2(renderTexture_->width(), renderTexture_->height());
    if (texture2D_) return Int2(texture2D_->width(), texture2D_->height());
    return Int2(0);
}

// Null means either no texture or a render texture without a target; hasTexture tells the two
// apart. The pointer is borrowed, so don't keep it after the texture is replaced or cleared.
const Texture* RawImage::GpuTexture() const {
    if (renderTexture_) {
        // Its GPU target appears when a camera first draws into it; before that there is no picture.
        if (!renderTexture_->hasTarget()) return nullptr;
        const RenderTarget& target = renderTexture_->target();
        target.Resolve();
        return &target.ColorTexture();
    }
    if (texture2D_) return &texture2D_->gpu();
    return nullptr;
}

}  // namespace sq
