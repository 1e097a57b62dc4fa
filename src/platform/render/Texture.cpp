#include "platform/render/Texture.h"

#include <algorithm>
#include <stdexcept>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/GlError.h"

namespace sq {

namespace {

struct GlFormat {
    GLenum internal;
    GLenum format;
};

GlFormat ToGl(TextureFormat format) {
    switch (format) {
        case TextureFormat::R8: return {GL_R8, GL_RED};
        case TextureFormat::RGB8: return {GL_RGB8, GL_RGB};
        case TextureFormat::RGBA8: return {GL_RGBA8, GL_RGBA};
    }
    return {GL_RGBA8, GL_RGBA};
}

// Counts levels down to 1x1 by halving the longer side, rounding down: 300x200 goes 300, 150, 75,
// 37, 18, 9, 4, 2, 1, so 9 levels.
int MipLevels(int width, int height) {
    int levels = 1;
    for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
    return levels;
}

std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// The next smaller mip level of tightly packed pixels: each texel the mean of the 2x2 it covers
// (a side of odd length leaves its last row or column out).
std::vector<uint8_t> HalfSize(const uint8_t* src, int width, int height, int channels, int& outWidth,
                              int& outHeight) {
    outWidth = std::max(1, width / 2);
    outHeight = std::max(1, height / 2);
    std::vector<uint8_t> out(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight) *
                             static_cast<size_t>(channels));
    for (int y = 0; y < outHeight; ++y) {
        const int y0 = std::min(2 * y, height - 1);
        const int y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < outWidth; ++x) {
            const int x0 = std::min(2 * x, width - 1);
            const int x1 = std::min(2 * x + 1, width - 1);
            const auto at = [&](int px, int py) {
                return src + (static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) *
                                 static_cast<size_t>(channels);
            };
            const uint8_t* a = at(x0, y0);
            const uint8_t* b = at(x1, y0);
            const uint8_t* c = at(x0, y1);
            const uint8_t* d = at(x1, y1);
            uint8_t* o = &out[(static_cast<size_t>(y) * static_cast<size_t>(outWidth) + static_cast<size_t>(x)) *
                              static_cast<size_t>(channels)];
            for (int k = 0; k < channels; ++k) {
                o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
            }
        }
    }
    return out;
}

}  // namespace

int Texture::Channels(TextureFormat format) {
    switch (format) {
        case TextureFormat::R8: return 1;
        case TextureFormat::RGB8: return 3;
        case TextureFormat::RGBA8: return 4;
    }
    return 4;
}

Texture::Texture(int width, int height, TextureFormat format, const void* pixels,
                 const TextureSettings& settings)
    : width_(width), height_(height), format_(format), mipmaps_(settings.mipmaps) {
    // Starting from 0 makes every size fail the check below if the query writes nothing.
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        throw std::invalid_argument("Texture: size " + Size(width, height) +
                                    " is outside 1.." + std::to_string(maxSide) +
                                    " pixels per side (is a GL context current?)");
    }
    const GlFormat gl = ToGl(format);
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexStorage2D(GL_TEXTURE_2D, mipmaps_ ? MipLevels(width, height) : 1, gl.internal, width,
                   height);
    const bool linear = settings.filter == TextureFilter::Linear;
    const GLint mag = linear ? GL_LINEAR : GL_NEAREST;
    GLint min = mag;
    // Only the minifying filter may name mip levels; GL rejects the mipmap modes for
    // magnification.
    if (mipmaps_) min = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    const GLint wrap = settings.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    try {
        ThrowOnGlError("Texture: creating " + Size(width, height));
        if (pixels != nullptr) Update(0, 0, width, height, pixels);
    } catch (...) {
        // The destructor doesn't run for an object whose constructor throws, so the new name is
        // deleted here.
        Release();
        throw;
    }
}

Texture::~Texture() { Release(); }

// Taking the name leaves 0 behind, so the source's destructor deletes nothing; its size and format
// stay readable.
Texture::Texture(Texture&& other) noexcept
    : id_(std::exchange(other.id_, 0)),
      width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      mipmaps_(other.mipmaps_),
      generation_(other.generation_) {}

Texture& Texture::operator=(Texture&& other) noexcept {
    if (this != &other) {
        // Must come before generation_ is overwritten, because Release judges the old name by the
        // old generation.
        Release();
        id_ = std::exchange(other.id_, 0);
        width_ = other.width_;
        height_ = other.height_;
        format_ = other.format_;
        mipmaps_ = other.mipmaps_;
        generation_ = other.generation_;
    }
    return *this;
}

void Texture::Release() {
    // The same number may since have been given to another texture in the new context, so deleting
    // it could destroy that one.
    if (generation_ != GlGeneration()) {  // a name of a context that is gone
        id_ = 0;
        return;
    }
    if (id_ != 0) glDeleteTextures(1, &id_);
    id_ = 0;
}

void Texture::Update(int x, int y, int width, int height, const void* pixels) {
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > width_ ||
        y + height > height_ || pixels == nullptr) {
        throw std::invalid_argument("Texture::Update: region " + Size(width, height) + " at (" +
                                    std::to_string(x) + ", " + std::to_string(y) +
                                    ") does not fit a " + Size(width_, height_) +
                                    " texture, or no pixels were given");
    }
    const GlFormat gl = ToGl(format_);
    glBindTexture(GL_TEXTURE_2D, id_);
    // Rows of RGB8 and R8 pixels are rarely 4-byte aligned.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, gl.format, GL_UNSIGNED_BYTE, pixels);
    if (mipmaps_) {
        if (x == 0 && y == 0 && width == width_ && height == height_) {
            // The smaller levels are made here: a software GL builds them by drawing, with shaders
            // compiled for it first (a tenth of a second of start-up for a few UI pictures).
            const int channels = Channels(format_);
            std::vector<uint8_t> level;
            const uint8_t* src = static_cast<const uint8_t*>(pixels);
            int w = width_, h = height_;
            for (int mip = 1; w > 1 || h > 1; ++mip) {
                int nw = 0, nh = 0;
                level = HalfSize(src, w, h, channels, nw, nh);
                glTexSubImage2D(GL_TEXTURE_2D, mip, 0, 0, nw, nh, gl.format, GL_UNSIGNED_BYTE, level.data());
                w = nw;
                h = nh;
                src = level.data();
            }
        } else {
            glGenerateMipmap(GL_TEXTURE_2D);
        }
    }
    ThrowOnGlError("Texture::Update");
}

void Texture::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace sq
