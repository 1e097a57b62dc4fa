/*
 * Builds and caches font atlases by font name and pixel size, and measures text with them. Atlas
 * makes a new, larger atlas when a caller brings characters not seen before; PreferredSize gets
 * its atlas there and runs the text through TextLayout. The cache empties itself when the UiAssets
 * generation changes. Atlas throws on failure, while PreferredSize logs the problem and returns a
 * zero size.
 */
#include "platform/ui/UiFonts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "platform/assets/AssetRoot.h"
#include "platform/core/Log.h"
#include "platform/render/FontAtlas.h"
#include "platform/ui/ColorTags.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiAssets.h"

namespace sq {
namespace {

constexpr const char* kQuicksandBold = "fonts/Quicksand-Bold.ttf";
constexpr const char* kDejaVuSans = "fonts/DejaVuSans.ttf";
constexpr const char* kMaterialIcons = "fonts/MaterialIcons-Regular.ttf";

// Characters dialog lines are likely to hold beyond Latin-1, rasterised up front so that the
// first line using them does not make the atlas again: typographic quotes, dashes, ellipsis,
// bullet, euro, arrows, check mark, star, heart, note.
const std::vector<uint32_t> kUiExtras = {0x2018, 0x2019, 0x201C, 0x201D, 0x2013, 0x2014, 0x2026,
                                         0x2022, 0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2713,
                                         0x2605, 0x2665, 0x266A};

// One font at one size. The requested set outlives each atlas, because growing builds a new atlas
// from the whole set rather than adding to the old one.
struct Entry {
    std::set<uint32_t> requested;
    std::shared_ptr<const FontAtlas> atlas;
};

struct Cache {
    uint64_t generation = 0;
    std::map<std::pair<std::string, int>, Entry> entries;
    std::set<std::string> reported;  // fonts whose failure was logged
};

// Also forgets which failures were reported, so a font that fails under the new root is logged
// again.
Cache& TheCache() {
    static Cache cache;
    if (cache.generation != UiAssets::generation()) {
        cache.entries.clear();
        cache.reported.clear();
        cache.generation = UiAssets::generation();
    }
    return cache;
}

// Control characters such as '\n' and tab have no picture, so they must not cause an atlas to be
// rebuilt.
bool IsControl(uint32_t cp) { return cp < 0x20 || cp == 0x7F; }

}  // namespace

// The first file is the main font and the rest are fallbacks in order. An unknown name gives an
// empty list, which Atlas turns into an exception.
std::vector<std::string> UiFonts::Files(std::string_view font) {
    if (font == kUi) return {kQuicksandBold, kDejaVuSans, kMaterialIcons};
    if (font == kIcons) return {kMaterialIcons};
    return {};
}

// 23.6 becomes 24 and 0.2 becomes 1. Clamping before the cast keeps huge sizes within the range of
// int.
int UiFonts::AtlasPixelSize(float pixels) {
    const float rounded = std::round(pixels);
    return static_cast<int>(std::clamp(rounded, 1.f, static_cast<float>(kMaxPixelSize)));
}

// Growing replaces the cached pointer, so callers holding the earlier atlas keep a valid one, but
// without the new characters.
std::shared_ptr<const FontAtlas> UiFonts::Atlas(std::string_view font, int pixelSize,
                                                const std::vector<uint32_t>& codepoints) {
    const std::vector<std::string> files = Files(font);
    if (files.empty()) {
        throw std::runtime_error("unknown font '" + std::string(font) + "' (the UI has \"" + kUi +
                                 "\" and \"" + kIcons + "\")");
    }
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    Cache& cache = TheCache();
    // Creates an empty entry on first use. The reference stays valid while other entries come and
    // go, as std::map does not move its elements.
    Entry& entry = cache.entries[{std::string(font), pixelSize}];
    // Grow only for characters neither rasterised nor asked for before (one no font has is
    // asked for once, then drawn as the replacement glyph).
    bool grow = !entry.atlas;
    // Runs to the end even once growth is certain, so that one rebuild covers all the new
    // characters.
    for (uint32_t cp : codepoints) {
        if (IsControl(cp) || (entry.atlas && entry.atlas->Find(cp))) continue;
        if (entry.requested.insert(cp).second) grow = true;
    }
    if (!grow) return entry.atlas;

    const AssetRoot* root = UiAssets::root();
    // Needed only for building; a request the cached atlas can serve has already returned.
    if (!root) {
        throw std::runtime_error("font '" + std::string(font) +
                                 "': the UI has no asset root (the app calls UiAssets::SetRoot)");
    }
    FontAtlasSettings settings;
    settings.pixelSize = pixelSize;
    settings.path = root->Resolve(files[0]).string();
    for (size_t i = 1; i < files.size(); ++i) settings.fallbackPaths.push_back(root->Resolve(files[i]).string());
    const bool isUi = font == kUi;
    settings.includeLatin1 = isUi;
    // Kept in the requested set so that later rebuilds hold them too.
    if (isUi) entry.requested.insert(kUiExtras.begin(), kUiExtras.end());
    settings.extraCodepoints.assign(entry.requested.begin(), entry.requested.end());
    try {
        entry.atlas = std::make_shared<const FontAtlas>(settings);
    } catch (...) {
        // This also drops an earlier atlas that was being grown and ends the life of entry, which
        // must not be used afterwards.
        cache.entries.erase({std::string(font), pixelSize});  // nothing half-made stays cached
        throw;
    }
    return entry.atlas;
}

// Measures in screen pixels and converts back: font size 40 at 1.5 pixels per unit uses a 60 px
// atlas, and the result is divided by 1.5. A wrapWidth of 0 means no wrapping.
Vec2 UiFonts::PreferredSize(std::string_view text, std::string_view font, float fontSize, float lineSpacing,
                            float wrapWidth, float pixelsPerUnit) {
    if (text.empty() || !(fontSize > 0.f) || !(pixelsPerUnit > 0.f)) return Vec2(0.f);
    // Colour does not affect size, so the default one will do.
    const std::vector<StyledChar> chars = ColorTags::Parse(text, Color());
    std::vector<uint32_t> cps;
    cps.reserve(chars.size());
    for (const StyledChar& c : chars) cps.push_back(c.codepoint);
    const float pixels = fontSize * pixelsPerUnit;
    // Below the largest atlas size glyphs are not scaled, so 23.6 px text is measured as 24 px.
    const int atlasSize = AtlasPixelSize(pixels);
    std::shared_ptr<const FontAtlas> atlas;
    try {
        atlas = Atlas(font, atlasSize, cps);
    } catch (const std::exception& e) {
        // Logged once per font, since measuring may be repeated often.
        if (TheCache().reported.insert(std::string(font)).second) {
            Log::Error("UI text can't be measured: {}", e.what());
        }
        return Vec2(0.f);
    }
    TextLayoutOptions options;
    // The height is 0 because only the size is read, and that does not depend on vertical
    // placement.
    options.box = Vec2(wrapWidth * pixelsPerUnit, 0.f);
    options.wrap = wrapWidth > 0.f;
    options.lineSpacing = lineSpacing;
    // Text larger than the biggest atlas scales its glyphs, as drawing does.
    options.scale = atlasSize == kMaxPixelSize ? pixels / static_cast<float>(atlasSize) : 1.f;
    return TextLayout::Layout(*atlas, chars, options).size / pixelsPerUnit;
}

// Atlases already handed out live on with their holders.
void UiFonts::Clear() {
    Cache& cache = TheCache();
    cache.entries.clear();
    cache.reported.clear();
}

}  // namespace sq
