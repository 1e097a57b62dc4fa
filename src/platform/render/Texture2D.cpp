/*
 * Keeps an image in CPU memory and makes or refreshes its GPU copy only when gpu() is called.
 * Block reads and writes use four bytes per pixel, whatever the stored format. Apply() raises
 * version_, and gpu() compares it with uploaded_ to decide on an upload, so edits without Apply()
 * don't by themselves reach an existing GPU copy.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <stdexcept>

#include "platform/render/Texture.h"

namespace sq {

// Sizes below 1 become 1. The format's numeric value is its bytes per pixel, so a 4x2 RGB8 image
// gets 24 zero bytes.
Texture2D::Texture2D(int width, int height, PixelFormat format, bool mipmaps)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format), mipmaps_(mipmaps),
      pixels_(static_cast<size_t>(width_) * height_ * static_cast<int>(format), 0) {}

// Defined here, where Texture is a complete type, as unique_ptr needs to delete it.
Texture2D::~Texture2D() = default;

std::vector<uint8_t> Texture2D::GetPixelsRGBA(int x, int y, int w, int h) const {
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_) {
        throw std::out_of_range("pixel block outside the texture");
    }
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    const int ch = channels();
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            // At width 4 in RGB8, pixel (1, 2) starts at byte (2 * 4 + 1) * 3 = 27.
            const uint8_t* src = &pixels_[(static_cast<size_t>(y + row) * width_ + (x + col)) * ch];
            uint8_t* dst = &out[(static_cast<size_t>(row) * w + col) * 4];
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = ch == 4 ? src[3] : 255;
        }
    }
    return out;
}

void Texture2D::SetPixelsRGBA(int x, int y, int w, int h, const std::vector<uint8_t>& rgba) {
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_ ||
        rgba.size() < static_cast<size_t>(w) * h * 4) {
        throw std::out_of_range("pixel block outside the texture");
    }
    const int ch = channels();
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const uint8_t* src = &rgba[(static_cast<size_t>(row) * w + col) * 4];
            uint8_t* dst = &pixels_[(static_cast<size_t>(y + row) * width_ + (x + col)) * ch];
            // For RGB8 the loop stops after three bytes, so the given alpha is dropped.
            for (int k = 0; k < ch; ++k) dst[k] = src[k];
        }
    }
}

const Texture& Texture2D::gpu() {
    if (gpu_ && gpu_->generation() != GlGeneration()) gpu_.reset();  // from an older context
    if (!gpu_) {
        TextureSettings s;
        s.mipmaps = mipmaps_;
        gpu_ = std::make_unique<Texture>(width_, height_,
                                         format_ == PixelFormat::RGBA8 ? TextureFormat::RGBA8 : TextureFormat::RGB8,
                                         pixels_.data(), s);
        uploaded_ = version_;
    } else if (uploaded_ != version_) {
        gpu_->Update(0, 0, width_, height_, pixels_.data());
        // Reached only when Update didn't throw, so a failed upload is tried again on the next
        // call.
        uploaded_ = version_;
    }
    return *gpu_;
}

}  // namespace sq
