#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/MathPrint.h"
#include "platform/math/MathTypes.h"

namespace sq {

// An RGBA colour with float channels, 0..1 for displayable colours.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    // Opaque black.
    constexpr Color() = default;
    // A colour from its channels.
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    // A colour from (r, g, b, a).
    constexpr explicit Color(const Vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    // 0xRRGGBB (the top byte is ignored) with the given alpha.
    static Color FromHex(std::uint32_t rgb, float alpha = 1.0f);
    // "#RRGGBB" or "#RRGGBBAA" (either case); nullopt for anything else.
    static std::optional<Color> FromHex(std::string_view hex);
    // a + (b - a) * t per channel, t clamped to 0..1.
    static Color Lerp(const Color& from, const Color& to, float t);

    // The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // (r, g, b, a).
    constexpr Vec4 ToVec4() const { return {r, g, b, a}; }
    // "#RRGGBBAA", uppercase, each channel clamped to 0..1 and rounded to a byte.
    std::string ToHexString() const;

    // Exact channel-wise equality.
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// Color::Lerp as a free function, next to the float and vector Lerps.
inline Color Lerp(const Color& from, const Color& to, float t) {
    return Color::Lerp(from, to, t);
}

// Opaque white.
inline constexpr Color kColorWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Opaque black.
inline constexpr Color kColorBlack{0.0f, 0.0f, 0.0f, 1.0f};
// Fully transparent black.
inline constexpr Color kColorClear{0.0f, 0.0f, 0.0f, 0.0f};
// Opaque red.
inline constexpr Color kColorRed{1.0f, 0.0f, 0.0f, 1.0f};
// Opaque green.
inline constexpr Color kColorGreen{0.0f, 1.0f, 0.0f, 1.0f};
// Opaque blue.
inline constexpr Color kColorBlue{0.0f, 0.0f, 1.0f, 1.0f};

}  // namespace sq
