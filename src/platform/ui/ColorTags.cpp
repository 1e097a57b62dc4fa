/*
 * Splits label text into runs of characters and colour tags in one pass. Parse and Strip both read
 * the tokens from Tokenize, so they agree on what counts as a tag. Tokens are views into the
 * caller's text, which must stay alive while they are used.
 */
#include "platform/ui/ColorTags.h"

#include <cctype>
#include <optional>

#include "platform/render/Utf8.h"

namespace sq {
namespace {

constexpr std::string_view kOpenPrefix = "<color=";
constexpr std::string_view kClose = "</color>";
// "#RRGGBBAA" plus two quotes: longer values cannot be a colour.
constexpr size_t kLongestValue = 11;

// Needs `at` within the text, since the subtraction is unsigned, and a lower-case prefix, since
// only the text is lowered.
bool StartsWithNoCase(std::string_view text, size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[at + i]);
        if (std::tolower(a) != static_cast<unsigned char>(prefix[i])) return false;
    }
    return true;
}

// A piece of the text: characters, or a tag that opens or closes a colour.
struct Token {
    enum Kind { Chars, Open, Close } kind = Chars;
    std::string_view text;
    Color color;
};

// An opening tag at `at`: its colour and length, or nothing.
std::optional<std::pair<Color, size_t>> OpenTagAt(std::string_view s, size_t at) {
    if (!StartsWithNoCase(s, at, kOpenPrefix)) return std::nullopt;
    const size_t valueStart = at + kOpenPrefix.size();
    const size_t end = s.find('>', valueStart);
    // The npos test comes first, and the length limit keeps a '>' far along in ordinary text from
    // closing the tag.
    if (end == std::string_view::npos || end - valueStart > kLongestValue) return std::nullopt;
    std::string_view value = s.substr(valueStart, end - valueStart);
    // The size test keeps a lone quote from matching as both front and back, which would make
    // size() - 2 wrap around.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    const std::optional<Color> c = Color::FromHex(value);
    if (!c) return std::nullopt;
    // The length runs from '<' through '>': for "<color=#FF0000>" at 0, end is 14 and the length
    // 15.
    return std::make_pair(*c, end + 1 - at);
}

// Splits the text into characters and tags. Closing tags are tags only while one is open.
std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> out;
    int open = 0;
    size_t runStart = 0;
    // Emits the pending characters. It has to run before a tag is pushed to keep the tokens in
    // text order, and an empty run, as between two adjacent tags, adds nothing.
    auto flush = [&](size_t upTo) {
        if (upTo > runStart) out.push_back(Token{Token::Chars, s.substr(runStart, upTo - runStart), {}});
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        if (auto tag = OpenTagAt(s, i)) {
            flush(i);
            out.push_back(Token{Token::Open, s.substr(i, tag->second), tag->first});
            ++open;
            i += tag->second;
            runStart = i;
        } else if (open > 0 && StartsWithNoCase(s, i, kClose)) {
            flush(i);
            out.push_back(Token{Token::Close, s.substr(i, kClose.size()), {}});
            --open;
            i += kClose.size();
            runStart = i;
        } else {
            // A '<' that starts no tag stays in the current run, because runStart does not move.
            ++i;
        }
    }
    flush(s.size());
    return out;
}

}  // namespace

std::vector<StyledChar> ColorTags::Parse(std::string_view utf8, const Color& base) {
    std::vector<StyledChar> out;
    out.reserve(utf8.size());
    std::vector<Color> stack;
    for (const Token& t : Tokenize(utf8)) {
        switch (t.kind) {
            case Token::Open:
                // Multiplies by the base alpha, not by the enclosing tag's, so nesting does not
                // compound: with a base alpha of 0.5, an opaque tag inside a half-transparent one
                // is drawn at 0.5.
                stack.push_back(Color(t.color.r, t.color.g, t.color.b, t.color.a * base.a));
                break;
            // The stack cannot be empty here: Tokenize emits a Close only while an Open is
            // unmatched.
            case Token::Close: stack.pop_back(); break;
            case Token::Chars: {
                const Color c = stack.empty() ? base : stack.back();
                for (uint32_t cp : DecodeUtf8(t.text)) out.push_back(StyledChar{cp, c});
                break;
            }
        }
    }
    return out;
}

std::string ColorTags::Strip(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const Token& t : Tokenize(utf8)) {
        if (t.kind == Token::Chars) out.append(t.text);
    }
    return out;
}

}  // namespace sq
