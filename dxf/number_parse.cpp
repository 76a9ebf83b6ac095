/*
 * Converts decimal text to 64-bit integers and long doubles without consulting the process locale.
 * The real parser checks the syntax itself while it collects up to 19 significant digits and a
 * power of ten. It then finishes with a single multiply or divide, or hands the whole text to
 * strtold_l in the C locale. Both parsers write the output only on success, so the caller's value
 * survives a failure.
 */
#include "dxf/number_parse.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace selvane {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// 10^0 .. 10^27 are exact in the 64-bit significand of long double
// (5^27 < 2^63), so one multiply or divide by them rounds only once.
constexpr long double kPow10[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                  1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L,
                                  1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
constexpr int kMaxFastExponent = 27;
constexpr int kMaxFastDigits = 19;  // 10^19 - 1 < 2^64

// Created on the first call and kept for the life of the process; the static initialisation is
// thread-safe.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

// Correctly rounded conversion of an already validated decimal.
bool SlowReal(std::string_view text, long double& value) {
    char small[128];
    std::string big;
    const char* z;
    // strtold_l needs a terminated string, which a string_view does not promise. Up to 127
    // characters fit here with their terminator; longer text goes to the heap.
    if (text.size() < sizeof small) {
        text.copy(small, text.size());
        small[text.size()] = '\0';
        z = small;
    } else {
        big.assign(text);
        z = big.c_str();
    }
    char* stop = nullptr;
    const long double v = strtold_l(z, &stop, CLocale());
    // Overflow comes back as infinity and is refused; a result too small to represent is still
    // finite and passes.
    if (stop != z + text.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

}  // namespace

bool ParseDxfInteger(std::string_view text, std::int64_t& value) {
    const char* p = text.data();
    const char* const end = p + text.size();
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // from_chars takes no sign for an unsigned type, so a second sign fails,
    // and it reports a magnitude beyond 64 bits instead of wrapping.
    std::uint64_t magnitude = 0;
    const auto [stop, error] = std::from_chars(p, end, magnitude);
    // Empty text and a lone sign end here as errors, and "7.0" because parsing stops at the point.
    if (error != std::errc{} || stop != end) return false;
    // The same cap for both signs keeps the negation below from overflowing.
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) return false;
    const auto m = static_cast<std::int64_t>(magnitude);
    value = negative ? -m : m;
    return true;
}

bool ParseDxfReal(std::string_view text, long double& value) {
    const char* p = text.data();
    const char* const end = p + text.size();
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';

    // value = mantissa * 10^exponent, with at most kMaxFastDigits
    // significant digits kept; a dropped digit other than 0 makes it inexact.
    std::uint64_t mantissa = 0;
    int digits = 0;
    int exponent = 0;
    bool exact = true;
    const char* const first = p;
    while (p != end && *p == '0') ++p;  // leading zeros
    for (; p != end && IsDigit(*p); ++p) {
        if (digits < kMaxFastDigits) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
            ++digits;
        } else {
            // A 20-digit 12345678901234567890 keeps 19 digits and raises the exponent to 1; the
            // dropped digit is 0, so it stays exact.
            exact = exact && *p == '0';
            ++exponent;
        }
    }
    bool sawDigit = p != first;
    if (p != end && *p == '.') {
        const char* const fraction = ++p;
        if (digits == 0) {
            while (p != end && *p == '0') ++p;  // zeros after the point
            // For "0.0025" the two zeros give exponent -2, then the digits 2 and 5 bring it to -4
            // with mantissa 25.
            exponent -= static_cast<int>(p - fraction);
        }
        for (; p != end && IsDigit(*p); ++p) {
            if (digits < kMaxFastDigits) {
                mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
                ++digits;
                --exponent;
            } else {
                exact = exact && *p == '0';
            }
        }
        sawDigit = sawDigit || p != fraction;
    }
    if (!sawDigit) return false;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool expNegative = false;
        if (p != end && (*p == '+' || *p == '-')) expNegative = *p++ == '-';
        if (p == end || !IsDigit(*p)) return false;
        int written = 0;
        for (; p != end && IsDigit(*p); ++p) {
            // Digits past the cap are consumed but not added, so written stays below 1000000 and
            // cannot overflow.
            if (written < 100000) written = written * 10 + (*p - '0');
        }
        exponent += expNegative ? -written : written;
    }
    if (p != end) return false;

    // Leading zeros are never counted as digits, so a zero mantissa means that the number is zero
    // whatever its exponent.
    if (mantissa == 0) {
        value = negative ? -0.0L : 0.0L;
        return true;
    }
    if (!exact || exponent > kMaxFastExponent || exponent < -kMaxFastExponent) {
        return SlowReal(text, value);
    }
    long double v = static_cast<long double>(mantissa);
    if (exponent >= 0) {
        v *= kPow10[exponent];
    } else {
        // "12.5e-3" arrives as 125 with exponent -4 and becomes 125 / 10000. Multiplying by 10^-4
        // instead would round twice, as that power is not exact in binary.
        v /= kPow10[-exponent];
    }
    value = negative ? -v : v;
    return true;
}

}  // namespace selvane
