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

private:
    int width_;
    int height_;
    int samples_ = 0;
    std::unique_ptr<RenderTarget> target_;
};

}  // namespace sq
