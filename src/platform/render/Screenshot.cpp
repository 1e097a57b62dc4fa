#include "platform/render/Screenshot.h"

#include <stb_image_write.h>

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/render/GlError.h"
#include "platform/render/RenderTarget.h"

namespace sq {

// The arguments are checked before GL is touched, so a rejected call changes no state. Only a
// negative origin is refused; the far edges are not compared with the framebuffer's size.
PixelBuffer ReadFramebuffer(GLuint fbo, const glm::ivec4& rectPx, int channels) {
    if (channels != 1 && channels != 3 && channels != 4) {
        throw std::invalid_argument("ReadFramebuffer: " + std::to_string(channels) +
                                    " channels asked; use 1, 3 or 4");
    }
    if (rectPx.z <= 0 || rectPx.w <= 0 || rectPx.x < 0 || rectPx.y < 0) {
        throw std::invalid_argument("ReadFramebuffer: rectangle " + std::to_string(rectPx.z) +
                                    "x" + std::to_string(rectPx.w) + " at (" +
                                    std::to_string(rectPx.x) + ", " + std::to_string(rectPx.y) +
                                    ") is empty or starts off the framebuffer");
    }
    // Both sides are widened before multiplying, so a large rectangle does not overflow int.
    const size_t count = static_cast<size_t>(rectPx.z) * static_cast<size_t>(rectPx.w);
    // GLES only promises RGBA / unsigned byte for reads, so fewer channels are cut out here.
    std::vector<uint8_t> rgba(count * 4);
    // The caller's read binding is remembered and put back before the error check, so it is
    // restored even when that check throws.
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // Rows must follow each other without padding to fit the buffer. With an alignment of 8, a row
    // 3 pixels wide would take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(rectPx.x, rectPx.y, rectPx.z, rectPx.w, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    ThrowOnGlError("ReadFramebuffer");

    PixelBuffer out;
    out.width = rectPx.z;
    out.height = rectPx.w;
    out.channels = channels;
    if (channels == 4) {
        out.data = std::move(rgba);
        return out;
    }
    out.data.resize(count * static_cast<size_t>(channels));
    // Copies the leading bytes of each RGBA pixel: 3 channels drop alpha, and 1 channel keeps red
    // alone rather than a grey average.
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(&out.data[i * static_cast<size_t>(channels)], &rgba[i * 4],
                    static_cast<size_t>(channels));
    }
    return out;
}

namespace {

// Rows bottom-up as GL reads them, top-down as a PNG stores them. Flipped here rather than
// through stb's global flip flag, which would leak into other writers.
std::vector<uint8_t> Upright(const PixelBuffer& pixels, const std::string& what) {
    const size_t rowBytes = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.channels);
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.data.size() != rowBytes * static_cast<size_t>(pixels.height)) {
        throw std::invalid_argument(what + ": pixel buffer size does not match " + std::to_string(pixels.width) +
                                    "x" + std::to_string(pixels.height) + "x" + std::to_string(pixels.channels));
    }
    std::vector<uint8_t> upright(pixels.data.size());
    for (int y = 0; y < pixels.height; ++y) {
        std::memcpy(&upright[static_cast<size_t>(y) * rowBytes],
                    &pixels.data[static_cast<size_t>(pixels.height - 1 - y) * rowBytes], rowBytes);
    }
    return upright;
}

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

void WritePng(const std::string& path, const PixelBuffer& pixels) {
    const std::vector<uint8_t> png = EncodePng(pixels);
    // Written beside the target and renamed over it, so a reader (another process loading the
    // picture, the album after a crash) sees the old file or the whole new one, never a part.
    static std::atomic<unsigned> serial{0};
    const std::string partial = path + ".part-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
    bool written = false;
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        out.close();
        written = out.good();
    }
    std::error_code ec;
    if (written) std::filesystem::rename(partial, path, ec);
    if (!written || ec) {
        std::filesystem::remove(partial, ec);
        throw std::runtime_error("WritePng: cannot write '" + path +
                                 "' (does the folder exist and is it writable?)");
    }
}

std::vector<uint8_t> EncodePng(const PixelBuffer& pixels) {
    const std::vector<uint8_t> upright = Upright(pixels, "EncodePng");
    std::vector<uint8_t> png;
    if (stbi_write_png_to_func(AppendBytes, &png, pixels.width, pixels.height, pixels.channels, upright.data(),
                               pixels.width * pixels.channels) == 0 ||
        png.empty()) {
        throw std::runtime_error("EncodePng: the PNG encoder failed");
    }
    return png;
}

void SaveScreenshot(const std::string& path, const glm::ivec4& rectPx) {
    WritePng(path, ReadFramebuffer(0, rectPx, 3));
}

void SaveScreenshot(const std::string& path, const RenderTarget& target) {
    WritePng(path, target.ReadPixels(0, 0, target.Width(), target.Height(), 3));
}

}  // namespace sq
