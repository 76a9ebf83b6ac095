// Times shown to the user and written by the command-line tool: milliseconds
// as seconds with a fixed number of decimals.
#pragma once

#include <cstdint>
#include <string>

namespace selvane {

// 1234 ms with 2 decimals -> "1.23"; with 3 -> "1.234".
std::string SecondsText(std::uint64_t milliseconds, int decimals);

}  // namespace selvane
