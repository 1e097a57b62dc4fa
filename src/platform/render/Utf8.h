#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sq {

// U+FFFD, shown for bytes that are not valid UTF-8 and for characters a font lacks.
constexpr uint32_t kReplacementCharacter = 0xFFFD;

// Decodes UTF-8 into code points. Each malformed sequence (stray continuation, truncation,
// overlong form, surrogate, beyond U+10FFFF) becomes one U+FFFD and decoding goes on.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace sq
