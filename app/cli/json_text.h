// A drawing's text quoted for the plain output of selvane-diff, the way JSON
// quotes strings, so that it stays on one line whatever bytes it holds.
#pragma once

#include <string>
#include <string_view>

namespace selvane {

// A quoted JSON string. Quotes, backslashes and control characters are
// escaped; bytes that are not UTF-8 become U+FFFD.
std::string JsonString(std::string_view utf8);

}  // namespace selvane
