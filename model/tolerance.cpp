#include "model/tolerance.h"

#include <charconv>
#include <cmath>
#include <string>

namespace selvane {
namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The ASCII form of the text, with full-width digits, signs and separators
// (U+FF0B, U+FF0C, U+FF0D, U+FF0E, U+FF10..U+FF19, U+FF45), the minus sign
// U+2212 and the ideographic space U+3000 replaced; false for any other byte
// above ASCII.
bool AsciiForm(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (i + 3 > text.size()) return false;
        const auto c1 = static_cast<unsigned char>(text[i + 1]);
        const auto c2 = static_cast<unsigned char>(text[i + 2]);
        if (c == 0xEF && c1 == 0xBC && c2 >= 0x8B && c2 <= 0x99 && c2 != 0x8F) {
            out += static_cast<char>('+' + (c2 - 0x8B));  // U+FF0B..U+FF19 mirror '+'..'9'
        } else if (c == 0xEF && c1 == 0xBD && c2 == 0x85) {
            out += 'e';  // U+FF45
        } else if (c == 0xEF && c1 == 0xBC && c2 == 0xA5) {
            out += 'E';  // U+FF25
        } else if (c == 0xE2 && c1 == 0x88 && c2 == 0x92) {
            out += '-';  // U+2212
        } else if (c == 0xE3 && c1 == 0x80 && c2 == 0x80) {
            out += ' ';  // U+3000
        } else {
            return false;
        }
        i += 3;
    }
    return true;
}

}  // namespace

std::optional<double> ParseTolerance(std::string_view typed) {
    std::string ascii;
    if (!AsciiForm(typed, ascii)) return std::nullopt;
    std::string_view text = ascii;
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    // A decimal comma: the one comma of a number that has no point.
    std::string number(text);
    const auto comma = number.find(',');
    if (comma != std::string::npos) {
        if (number.find(',', comma + 1) != std::string::npos ||
            number.find('.') != std::string::npos)
            return std::nullopt;
        number[comma] = '.';
    }
    text = number;
    // from_chars takes no '+' and, in general format, also "inf" and "nan",
    // which are not numbers a user types.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    const std::size_t digitAt = !text.empty() && text.front() == '-' ? 1 : 0;
    if (digitAt >= text.size()) return std::nullopt;
    const char first = text[digitAt];
    if (!((first >= '0' && first <= '9') || first == '.')) return std::nullopt;
    double parsed = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed))
        return std::nullopt;
    return parsed;
}

ToleranceReading ReadTolerance(std::string_view text) {
    if (const std::optional<double> value = ParseTolerance(text)) return {*value, true};
    return {};
}

}  // namespace selvane
