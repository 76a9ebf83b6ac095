#include "text/utf8.h"

namespace selvane {
namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

// Stray bytes in a badly encoded file are kept and never swallow their
// neighbours.
std::size_t Utf8CharLength(std::string_view s, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = 1;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
    }
    if (i + n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k) {
        if (!IsContinuation(static_cast<unsigned char>(s[i + k]))) return 1;
    }
    return n;
}

int Utf16Length(std::string_view utf8) {
    int units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t len = Utf8CharLength(utf8, i);
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units;
}

}  // namespace selvane
