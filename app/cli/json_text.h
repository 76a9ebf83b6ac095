// Pieces of JSON text: strings that stay valid whatever bytes a drawing's
// texts hold, and numbers that stay valid whatever the value.
#pragma once

#include <string>
#include <string_view>

namespace selvane {

// A quoted JSON string. Quotes, backslashes and control characters are
// escaped; bytes that are not UTF-8 become U+FFFD.
std::string JsonString(std::string_view utf8);

// A JSON number, or null for NaN and infinities (which JSON cannot hold).
std::string JsonNumber(long double value);

}  // namespace selvane
