#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace sq {

class Texture;

/// Pixel layout of a CPU texture.
enum class PixelFormat : int32_t { RGB8 = 3, RGBA8 = 4 };

/// A CPU texture (8-bit RGB or RGBA, rows from the bottom) with a GPU copy made on demand:
/// change pixels, then Apply() to upload them at the next draw.
class Texture2D {
public:
    Texture2D(int width, int height, PixelFormat format, bool mipmaps = false);
    ~Texture2D();

    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }
    int channels() const { return static_cast<int>(format_); }
    bool mipmaps() const { return mipmaps_; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    /// Copies a block of pixels (x, y from the bottom-left) into a new RGBA buffer.
    std::vector<uint8_t> GetPixelsRGBA(int x, int y, int w, int h) const;
    /// Writes an RGBA block at (x, y), converting to this texture's format.
    void SetPixelsRGBA(int x, int y, int w, int h, const std::vector<uint8_t>& rgba);
    /// Marks the pixels for upload.
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

    /// The GPU texture, uploaded (again) if the pixels changed since; needs a GL context.
    const Texture& gpu();

private:
    int width_, height_;
    PixelFormat format_;
    bool mipmaps_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    uint64_t uploaded_ = 0;
    std::unique_ptr<Texture> gpu_;
};

}  // namespace sq
