/*
 * Turns font files into one square coverage bitmap plus per-character metrics, then measures and
 * lays out UTF-8 text from those metrics. The constructor does all the FreeType work: it opens the
 * fonts, gathers code points, rasterises each from the first font that has it, packs the bitmaps
 * and copies them into pixels_ with their uv. FreeType is shut down again before the constructor
 * returns, so measuring and layout read just the stored glyphs. The GPU texture is a cache built
 * from pixels_ on demand and rebuilt after a context change.
 */
#include "platform/render/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <stb_rect_pack.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/render/Texture.h"
#include "platform/render/Utf8.h"

namespace sq {

namespace {

constexpr int kMaxPixelSize = 512;      // larger glyphs belong in a picture, not an atlas
constexpr int kGlyphPaddingPx = 2;      // empty texels between glyphs so linear filtering and
                                        // downscaled text never pick up a neighbour
constexpr int kFirstAtlasSidePx = 128;  // atlases start small and double until all fit
constexpr int kMaxAtlasSidePx = 4096;   // the size every GLES3 phone supports
// A tab is a fixed advance of four spaces, not a jump to the next tab stop; Measure and Layout
// share this so their widths agree.
constexpr int kTabWidthInSpaces = 4;
// This range includes the space that tabs are measured with and the '?' that replacement_ starts
// as.
constexpr uint32_t kAsciiFirst = 32, kAsciiLast = 126;
constexpr uint32_t kLatin1First = 0xA0, kLatin1Last = 0xFF;
constexpr float kFixed26_6 = 64.0f;     // FreeType's 26.6 fixed-point scale

// Owns the FreeType instance; it must outlive the faces opened from it, since FT_Done_FreeType
// also releases those still open.
struct Library {
    FT_Library handle = nullptr;
    Library() {
        if (FT_Init_FreeType(&handle) != 0) {
            throw std::runtime_error("FontAtlas: FreeType failed to start");
        }
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library() { FT_Done_FreeType(handle); }
};

struct Face {
    FT_Face handle = nullptr;
    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        if (handle) FT_Done_Face(handle);
    }
};

// Takes the low four bits each round and puts their digit in front, so 0x1F yields F, then 1F. The
// do-while makes zero come out as 0x0.
std::string Hex(uint32_t v) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), digits[v & 0xF]);
        v >>= 4;
    } while (v != 0);
    return "0x" + out;
}

// Leaves the handle in `face` before sizing it, so a throw from the sizing step still closes the
// font through ~Face.
void OpenFace(const Library& lib, const std::string& path, int pixelSize, Face& face) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw std::runtime_error("FontAtlas: cannot open font '" + path +
                                 "': no such file (check the path and the installed font "
                                 "packages)");
    }
    const FT_Error error = FT_New_Face(lib.handle, path.c_str(), 0, &face.handle);
    if (error != 0) {
        face.handle = nullptr;
        const char* reason = FT_Error_String(error);
        throw std::runtime_error("FontAtlas: '" + path +
                                 "' is not a font FreeType can read (FreeType error " +
                                 Hex(static_cast<uint32_t>(error)) +
                                 (reason ? std::string(", ") + reason : std::string()) + ")");
    }
    if (FT_Set_Pixel_Sizes(face.handle, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        throw std::runtime_error("FontAtlas: '" + path + "' cannot be sized to " +
                                 std::to_string(pixelSize) + " px");
    }
}

struct Bitmap {
    Glyph glyph;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rows;  // top row first, as FreeType renders
};

// Renders one glyph to 8-bit coverage; false when the glyph cannot be loaded.
bool Render(FT_Face face, FT_UInt index, Bitmap& out) {
    // Light hinting snaps only vertically: crisp baselines, shapes as the designer drew them.
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
    // The slot belongs to the face and the next FT_Load_Glyph overwrites it, hence the copy of its
    // pixels into `out`.
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.rows.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    const int pitch = std::abs(bm.pitch);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(y) * pitch;
        uint8_t* dst = &out.rows[static_cast<size_t>(y) * static_cast<size_t>(out.width)];
        for (int x = 0; x < out.width; ++x) {
            // One bit per pixel, leftmost in the high bit: x = 10 reads byte 1 with mask 0x20. Set
            // bits become 255 to match 8-bit coverage.
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                dst[x] = (src[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
            } else {
                dst[x] = src[x];
            }
        }
    }
    out.glyph.sizePx = {out.width, out.height};
    out.glyph.bearingPx = {slot->bitmap_left, slot->bitmap_top};
    out.glyph.advancePx = static_cast<float>(slot->advance.x) / kFixed26_6;
    return true;
}

}  // namespace

FontAtlas::FontAtlas(const std::string& path, int pixelSize)
    : FontAtlas(FontAtlasSettings{path, pixelSize, true, {}, {}}) {}

FontAtlas::FontAtlas(const FontAtlasSettings& settings) : pixelSize_(settings.pixelSize) {
    if (pixelSize_ <= 0 || pixelSize_ > kMaxPixelSize) {
        throw std::invalid_argument("FontAtlas: pixel size " + std::to_string(pixelSize_) +
                                    " for '" + settings.path + "' is outside 1.." +
                                    std::to_string(kMaxPixelSize));
    }
    // Declared before the faces so that it is destroyed after them, on a throw as well.
    Library lib;
    // Sized once because Face can be neither copied nor moved. Slot 0 is the main font and
    // fallback i sits at i + 1, which is the number stored as fontIndex.
    std::vector<Face> faces(1 + settings.fallbackPaths.size());
    OpenFace(lib, settings.path, pixelSize_, faces[0]);
    for (size_t i = 0; i < settings.fallbackPaths.size(); ++i) {
        OpenFace(lib, settings.fallbackPaths[i], pixelSize_, faces[i + 1]);
    }
    // Line metrics come from the main font alone, and can be read now because OpenFace has set the
    // size.
    const FT_Size_Metrics& metrics = faces[0].handle->size->metrics;
    lineHeight_ = static_cast<float>(metrics.height) / kFixed26_6;
    ascender_ = static_cast<float>(metrics.ascender) / kFixed26_6;
    descender_ = static_cast<float>(metrics.descender) / kFixed26_6;

    std::vector<uint32_t> wanted;
    for (uint32_t c = kAsciiFirst; c <= kAsciiLast; ++c) wanted.push_back(c);
    if (settings.includeLatin1) {
        for (uint32_t c = kLatin1First; c <= kLatin1Last; ++c) wanted.push_back(c);
    }
    wanted.insert(wanted.end(), settings.extraCodepoints.begin(), settings.extraCodepoints.end());
    wanted.push_back(kReplacementCharacter);
    // Without removing duplicates, a code point listed twice would be rasterised and packed twice,
    // though glyphs_ keeps one entry.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

    std::vector<Bitmap> bitmaps;
    bitmaps.reserve(wanted.size());
    for (uint32_t cp : wanted) {
        bool found = false;
        for (size_t f = 0; f < faces.size() && !found; ++f) {
            const FT_UInt index = FT_Get_Char_Index(faces[f].handle, cp);
            // Index 0 is the font's missing-glyph box; the next font gets its turn instead, as it
            // does when rendering fails.
            if (index == 0) continue;
            Bitmap bitmap;
            if (!Render(faces[f].handle, index, bitmap)) continue;
            bitmap.glyph.codepoint = cp;
            bitmap.glyph.fontIndex = static_cast<int>(f);
            bitmaps.push_back(std::move(bitmap));
            found = true;
        }
        // Nobody asked for U+FFFD by name, so its absence is not worth reporting.
        if (!found && cp != kReplacementCharacter) missing_.push_back(cp);
    }

    std::vector<stbrp_rect> rects(bitmaps.size());
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        // A 10 x 12 glyph reserves 12 x 14 texels; empty ones such as the space reserve nothing
        // but keep their entry for the advance.
        rects[i].w = bitmaps[i].width > 0 ? bitmaps[i].width + kGlyphPaddingPx : 0;
        rects[i].h = bitmaps[i].height > 0 ? bitmaps[i].height + kGlyphPaddingPx : 0;
    }
    int side = kFirstAtlasSidePx;
    for (;; side *= 2) {
        if (side > kMaxAtlasSidePx) {
            throw std::runtime_error("FontAtlas: " + std::to_string(bitmaps.size()) +
                                     " glyphs of '" + settings.path + "' at " +
                                     std::to_string(pixelSize_) + " px do not fit a " +
                                     std::to_string(kMaxAtlasSidePx) +
                                     " px atlas; use a smaller size or fewer characters");
        }
        stbrp_context context;
        // As many nodes as the atlas is wide, which stb_rect_pack needs to pack without rounding
        // widths up.
        std::vector<stbrp_node> nodes(static_cast<size_t>(side));
        stbrp_init_target(&context, side, side, nodes.data(), side);
        if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1) break;
    }

    pixels_.width = pixels_.height = side;
    pixels_.channels = 1;
    pixels_.data.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    const float inv = 1.0f / static_cast<float>(side);
    for (const stbrp_rect& r : rects) {
        Bitmap& b = bitmaps[static_cast<size_t>(r.id)];
        // Rows go in bottom-up so v grows upwards like every other texture of ours.
        for (int y = 0; y < b.height; ++y) {
            // With height 3, y = 0 copies source row 2, the bottom one.
            const uint8_t* src = &b.rows[static_cast<size_t>(b.height - 1 - y) *
                                         static_cast<size_t>(b.width)];
            uint8_t* dst = &pixels_.data[static_cast<size_t>(r.y + y) * static_cast<size_t>(side) +
                                         static_cast<size_t>(r.x)];
            std::copy(src, src + b.width, dst);
        }
        // The uv covers the glyph without its padding: x = 32 and width 16 in a 128 px atlas give
        // u from 0.25 to 0.375.
        b.glyph.uv = glm::vec4(static_cast<float>(r.x), static_cast<float>(r.y),
                               static_cast<float>(r.x + b.width), static_cast<float>(r.y + b.height)) *
                     inv;
        glyphs_.emplace(b.glyph.codepoint, b.glyph);
    }
    if (glyphs_.count(kReplacementCharacter) != 0) replacement_ = kReplacementCharacter;
}

// Defaulted here, where Texture is a complete type, as unique_ptr needs for deletion.
FontAtlas::~FontAtlas() = default;
FontAtlas::FontAtlas(FontAtlas&&) noexcept = default;
FontAtlas& FontAtlas::operator=(FontAtlas&&) noexcept = default;

const Glyph* FontAtlas::Find(uint32_t codepoint) const {
    const auto found = glyphs_.find(codepoint);
    return found != glyphs_.end() ? &found->second : nullptr;
}

// If even '?' is missing, blank_ has no size and no advance, so the character takes no room.
const Glyph& FontAtlas::GlyphOrReplacement(uint32_t codepoint) const {
    if (const Glyph* g = Find(codepoint)) return *g;
    if (const Glyph* g = Find(replacement_)) return *g;
    return blank_;
}

// Sums advances per line and keeps the widest. A trailing newline counts as one more line, so
// "a\n" is two line heights tall, while empty text has no height.
glm::vec2 FontAtlas::Measure(std::string_view utf8, float scale) const {
    if (utf8.empty()) return glm::vec2(0.0f);
    float widest = 0.0f, line = 0.0f;
    int lines = 1;
    for (uint32_t cp : DecodeUtf8(utf8)) {
        if (cp == '\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            ++lines;
        } else if (cp == '\t') {
            line += kTabWidthInSpaces * GlyphOrReplacement(' ').advancePx;
        } else if (cp != '\r') {
            line += GlyphOrReplacement(cp).advancePx;
        }
    }
    widest = std::max(widest, line);
    return glm::vec2(widest, static_cast<float>(lines) * lineHeight_) * scale;
}

std::vector<GlyphQuad> FontAtlas::Layout(std::string_view utf8, const glm::vec2& baselinePx,
                                         float scale) const {
    std::vector<GlyphQuad> quads;
    glm::vec2 pen = baselinePx;
    for (uint32_t cp : DecodeUtf8(utf8)) {
        if (cp == '\n') {
            pen = {baselinePx.x, pen.y - lineHeight_ * scale};
            continue;
        }
        if (cp == '\r') continue;
        if (cp == '\t') {
            pen.x += kTabWidthInSpaces * GlyphOrReplacement(' ').advancePx * scale;
            continue;
        }
        const Glyph& g = GlyphOrReplacement(cp);
        if (g.sizePx.x > 0.0f && g.sizePx.y > 0.0f) {
            // Whole pixels keep 1:1 glyphs sharp instead of smeared across texels.
            const float x = std::round(pen.x + g.bearingPx.x * scale);
            // Bottom edge of the bitmap: baseline 100, bearing 20 and height 25 give 95, five
            // pixels below the baseline.
            const float y = std::round(pen.y + (g.bearingPx.y - g.sizePx.y) * scale);
            quads.push_back(GlyphQuad{{x, y, g.sizePx.x * scale, g.sizePx.y * scale}, g.uv, cp});
        }
        // The pen keeps its fraction and just the quads are rounded, so errors do not add up:
        // advances of 7.4 with no bearing put quads at 0, 7 and 15.
        pen.x += g.advancePx * scale;
    }
    return quads;
}

const Texture& FontAtlas::AtlasTexture() const {
    // Testing the generation first lets one call both drop a stale texture and upload its
    // successor.
    if (texture_ && texture_->generation() != GlGeneration()) texture_.reset();  // from an older context
    if (!texture_) {
        texture_ = std::make_unique<Texture>(pixels_.width, pixels_.height, TextureFormat::R8,
                                             pixels_.data.data());
    }
    return *texture_;
}

}  // namespace sq
