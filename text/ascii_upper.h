// Upper-casing of ASCII letters only: names in drawings (linetypes, code
// pages) and file extensions compare this way whatever the locale, and bytes
// of other scripts stay as they are.
#pragma once

#include <string>

namespace selvane {

constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline void AsciiUpper(std::string& s) {
    for (char& c : s) c = AsciiUpper(c);
}

}  // namespace selvane
