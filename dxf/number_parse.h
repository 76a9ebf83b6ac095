// Numbers in DXF values: integers for colours, flags and counts, decimals for
// coordinates, sizes and angles. Both take the trimmed value text and never
// depend on the process locale.
#pragma once

#include <cstdint>
#include <string_view>

namespace selvane {

// Optional sign and decimal digits, nothing else ("7.0" and "" fail).
// Fails when the number does not fit in 64 bits.
bool ParseDxfInteger(std::string_view text, std::int64_t& value);

// Optional sign, digits, optional fraction after '.', optional exponent
// (e or E, optional sign, digits); at least one digit before the exponent.
// "1,5", "nan" and "inf" fail, and so does a number beyond the range of long
// double. The result equals the correctly rounded conversion.
bool ParseDxfReal(std::string_view text, long double& value);

}  // namespace selvane
