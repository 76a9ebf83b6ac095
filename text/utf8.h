// What well-formed UTF-8 is, and measures of UTF-8 strings, shared by the
// reader, the renderer and the programs' outputs.
#pragma once

#include <cstddef>
#include <string_view>

namespace selvane {

// One step through UTF-8 text at s[i] (i < s.size()): a well-formed sequence
// and its length, or the ill-formed bytes that one replacement character
// stands for, the longest start of a sequence that could still have been
// well-formed (at least one byte). Well-formed is Unicode's table of byte
// sequences: shortest forms only, no surrogates, nothing above U+10FFFF.
struct Utf8Step {
    std::size_t length = 1;
    bool wellFormed = false;
};

inline Utf8Step NextUtf8(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return {1, true};
    // The sequence's length and the allowed range of its second byte.
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;  // overlong below U+0800
        if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;  // overlong below U+10000
        if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        return {1, false};  // a continuation byte, C0, C1 or F5 to FF
    }
    if (i + 1 >= s.size() || byte(i + 1) < lo || byte(i + 1) > hi) return {1, false};
    std::size_t good = 2;
    while (good < n && i + good < s.size() && (byte(i + good) & 0xC0) == 0x80) ++good;
    return {good, good == n};
}

inline bool IsWellFormedUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Step step = NextUtf8(s, i);
        if (!step.wellFormed) return false;
        i += step.length;
    }
    return true;
}

// Byte length of the character starting at s[i] (i < s.size()). A byte that
// does not start a well-formed sequence counts as a character of its own.
std::size_t Utf8CharLength(std::string_view s, std::size_t i);

// Number of UTF-16 code units of a UTF-8 string (text width estimates).
int Utf16Length(std::string_view utf8);

}  // namespace selvane
