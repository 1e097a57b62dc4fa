/*
 * Turns UTF-8 bytes into code points in one forward pass. The lead byte sets the sequence length,
 * the first payload bits and the range allowed for the second byte; later bytes need only be
 * continuations. Bad input yields replacement characters rather than an error, and each round
 * consumes at least one byte, so the loop ends.
 */
#include "platform/render/Utf8.h"

namespace sq {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    // No code point takes less than one byte, so the byte count is enough room.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        uint32_t cp = 0;
        // Valid second-byte ranges exclude overlong forms, surrogates and values past U+10FFFF
        // right at the second byte, so a bad sequence is replaced without eating what follows.
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0Fu;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07u;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            // Stray continuations, C0, C1 and F5 to FF can't start a sequence, and each costs one
            // byte.
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        size_t consumed = 1;
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            if (i + consumed >= text.size()) {
                valid = false;
                break;
            }
            const auto byte = static_cast<unsigned char>(text[i + consumed]);
            const bool inRange = k == 1 ? (byte >= low && byte <= high) : IsContinuation(byte);
            if (!inRange) {
                valid = false;
                break;
            }
            // Each continuation adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (byte & 0x3Fu);
            ++consumed;
        }
        out.push_back(valid ? cp : kReplacementCharacter);
        // The byte that failed isn't counted, so E2 82 41 gives one U+FFFD and then 'A'.
        i += consumed;
    }
    return out;
}

}  // namespace sq
