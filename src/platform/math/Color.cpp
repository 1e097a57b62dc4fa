/*
 * Converts colours between float channels, packed RGB integers and hex text, and blends them.
 * Reading divides each byte by 255; writing clamps and rounds, so a parsed byte comes back
 * unchanged. Malformed text yields nullopt rather than a partial colour.
 */
#include "platform/math/Color.h"

#include <algorithm>
#include <cmath>

namespace sq {
namespace {

// Channel bytes run 0..255.
constexpr float kByteMax = 255.0f;

float ByteToChannel(std::uint32_t byte) {
    // The mask lets callers pass a shifted value with higher bits still set.
    return static_cast<float>(byte & 0xFFu) / kByteMax;
}

std::uint32_t ChannelToByte(float channel) {
    // NaN would survive std::clamp; treat it as 0 rather than print garbage.
    if (!(channel > 0.0f)) return 0;
    // Capping at 1 keeps the result within two hex digits; 0.5 gives 127.5, which rounds to 128,
    // or "80".
    return static_cast<std::uint32_t>(std::lround(std::min(channel, 1.0f) * kByteMax));
}

// Hand-rolled so that signs, spaces and "0x" prefixes, which strtoul and from_chars would
// partly accept, are rejected.
std::optional<std::uint32_t> HexDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<std::uint32_t>(c - 'A' + 10);
    return std::nullopt;
}

}  // namespace

Color Color::FromHex(std::uint32_t rgb, float alpha) {
    return {ByteToChannel(rgb >> 16), ByteToChannel(rgb >> 8), ByteToChannel(rgb), alpha};
}

std::optional<Color> Color::FromHex(std::string_view hex) {
    constexpr std::size_t kRgbLength = 7;   // "#RRGGBB"
    constexpr std::size_t kRgbaLength = 9;  // "#RRGGBBAA"
    // The length is tested first, so hex[0] is not read from an empty view.
    if ((hex.size() != kRgbLength && hex.size() != kRgbaLength) || hex[0] != '#') {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 1; i < hex.size(); ++i) {
        const std::optional<std::uint32_t> digit = HexDigit(hex[i]);
        if (!digit) return std::nullopt;
        // Eight digits exactly fill the 32 bits.
        value = (value << 4) | *digit;
    }
    if (hex.size() == kRgbLength) return FromHex(value);
    // For "#FF800040" the shift leaves FF8000 as the colour, and the low byte 40 gives alpha
    // 64/255, about 0.25.
    return FromHex(value >> 8, ByteToChannel(value));
}

Color Color::Lerp(const Color& from, const Color& to, float t) {
    // Clamping rules out extrapolation past either end.
    const float k = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k,
            from.b + (to.b - from.b) * k, from.a + (to.a - from.a) * k};
}

std::string Color::ToHexString() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    // Alpha is written even when opaque, so the text has nine characters, a length FromHex
    // accepts.
    for (float channel : {r, g, b, a}) {
        const std::uint32_t byte = ChannelToByte(channel);
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0xFu];
    }
    return out;
}

}  // namespace sq
