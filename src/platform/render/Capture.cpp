/*
 * Copies pixels into new CPU textures, either from a render texture's GPU target or from a block
 * of another CPU texture. Both functions copy row by row, since source and destination rows can
 * differ in length, and finish with Apply() once the pixels are in place.
 */
#include "platform/render/Capture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/render/PixelBuffer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/RenderTexture.h"

namespace sq {

std::shared_ptr<Texture2D> ReadRenderTexture(RenderTexture& source, Int2 size) {
    auto out = std::make_shared<Texture2D>(size.x, size.y, PixelFormat::RGB8, false);
    // Making the GPU target here would need a context and would only read undefined pixels:
    // a texture nobody drew into is black, as the fresh CPU texture already is.
    if (source.hasTarget()) {
        // A 100x100 source read into a 64x128 texture copies 64x100 pixels; the rows above stay
        // black.
        const int w = std::min(out->width(), source.width());
        const int h = std::min(out->height(), source.height());
        const PixelBuffer px = source.target().ReadPixels(0, 0, w, h, 3);
        const size_t srcRow = static_cast<size_t>(w) * 3;
        const size_t dstRow = static_cast<size_t>(out->width()) * 3;
        uint8_t* dst = out->pixels().data();
        for (int row = 0; row < h; ++row) {
            std::memcpy(dst + row * dstRow, px.data.data() + row * srcRow, srcRow);
        }
    }
    out->Apply();
    return out;
}

std::shared_ptr<Texture2D> CopyBlock(const Texture2D& source, int x, int y, int w, int h,
                                     PixelFormat format, bool mipmaps) {
    // The pointer arithmetic below has no checks of its own and relies on this one.
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > source.width() || y + h > source.height()) {
        throw std::out_of_range("CopyBlock: the " + std::to_string(w) + "x" + std::to_string(h) +
                                " block at (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") must be non-empty and inside the " + std::to_string(source.width()) +
                                "x" + std::to_string(source.height()) + " texture");
    }
    auto out = std::make_shared<Texture2D>(w, h, format, mipmaps);
    const int sc = source.channels();
    const int dc = out->channels();
    const uint8_t* src = source.pixels().data();
    uint8_t* dst = out->pixels().data();
    for (int row = 0; row < h; ++row) {
        // Source rows span the whole texture: block corner (2, 3) in a 10 pixel wide RGBA source
        // starts at byte (3 * 10 + 2) * 4 = 128.
        const uint8_t* s = src + (static_cast<size_t>(y + row) * source.width() + x) * sc;
        uint8_t* d = dst + static_cast<size_t>(row) * w * dc;
        if (sc == dc) {
            std::memcpy(d, s, static_cast<size_t>(w) * sc);
            continue;
        }
        // Channel counts differ, so pixels go one by one; going from four channels to three drops
        // alpha.
        for (int col = 0; col < w; ++col, s += sc, d += dc) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            if (dc == 4) d[3] = 255;  // an RGB source is opaque
        }
    }
    out->Apply();
    return out;
}

}  // namespace sq
