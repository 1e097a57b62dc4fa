#pragma once
#include <memory>

namespace sq {

class RenderTarget;

/// A texture a camera draws into. Its GPU target is made on first draw, so it also exists (with
/// its size) in runs without rendering.
class RenderTexture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture();
    int width() const { return width_; }
    int height() const { return height_; }
    /// The GPU target, made on first use (needs a GL context).
    RenderTarget& target();
    /// Multisampling asked of the GPU target (0 = off); a change makes a new target at next use.
    void SetSamples(int samples);
    int samples() const { return samples_; }
    bool hasTarget() const { return target_ != nullptr; }

    /// UI images showing this texture count themselves in and out here: `held` while one holds
    /// it, `shown` while a holder is also shown. A texture held only by hidden images is a view
    /// nobody looks at, and its camera stops drawing into it (see RenderSystem).
    void NoteHolder(int delta) { holders_ += delta; }
    void NoteViewer(int delta) { viewers_ += delta; }
    /// Whether images hold it, and none of them is shown.
    bool heldButHidden() const { return holders_ > 0 && viewers_ <= 0; }
    /// Real time (seconds) since which it has been held but hidden, kept by the renderer.
    double hiddenSince = -1.0;

private:
    int width_;
    int height_;
    int samples_ = 0;
    std::unique_ptr<RenderTarget> target_;
    int holders_ = 0;
    int viewers_ = 0;
};

}  // namespace sq
