// Measures of UTF-8 strings shared by the reader and the renderer.
#pragma once

#include <cstddef>
#include <string_view>

namespace selvane {

// Byte length of the character starting at s[i] (i < s.size()). A byte that
// does not start a well-formed sequence counts as a character of its own.
std::size_t Utf8CharLength(std::string_view s, std::size_t i);

// Number of UTF-16 code units of a UTF-8 string (text width estimates).
int Utf16Length(std::string_view utf8);

}  // namespace selvane
