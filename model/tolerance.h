// The comparison tolerance as people type it and files store it: one default,
// one reading of its text, and what a comparison uses when a text is no number.
// The window's box, the settings file and selvane-diff all read it here.
#pragma once

#include <optional>
#include <string_view>

namespace selvane {

// The tolerance where nothing names one, in drawing units.
inline constexpr double kDefaultTolerance = 0.1;
// What a comparison uses when the tolerance box holds no number.
inline constexpr double kNotANumberTolerance = 1.0;

// A tolerance text as typed or stored (UTF-8): blanks around it, a sign, an
// exponent, and either a decimal point or one decimal comma ("0,5", as
// number formats with a comma write it), in every locale; full-width digits
// and signs as a Japanese input method types them. Nothing for anything else:
// empty, words, units, both separators ("1.234,5"), several commas, "inf",
// "nan", hexadecimal, out of range.
std::optional<double> ParseTolerance(std::string_view text);

// The tolerance box as a comparison reads it.
struct ToleranceReading {
    double value = kNotANumberTolerance;  // the number, or kNotANumberTolerance
    bool isNumber = false;
};
ToleranceReading ReadTolerance(std::string_view text);

}  // namespace selvane
