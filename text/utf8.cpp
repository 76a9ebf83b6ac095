#include "text/utf8.h"

namespace selvane {

// Stray bytes in a badly encoded file are kept and never swallow their
// neighbours.
std::size_t Utf8CharLength(std::string_view s, std::size_t i) {
    const Utf8Step step = NextUtf8(s, i);
    return step.wellFormed ? step.length : 1;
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
