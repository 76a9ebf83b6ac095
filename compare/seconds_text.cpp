/*
 * Turns milliseconds into seconds text, dividing in floating point so that snprintf has a fraction
 * to round.
 */
#include "compare/seconds_text.h"

#include <cstdio>

namespace selvane {

std::string SecondsText(std::uint64_t milliseconds, int decimals) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals,
                  static_cast<double>(milliseconds) / 1000.0);
    return buffer;
}

}  // namespace selvane
