// Number syntax of DXF values and exact conversion of decimals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "dxf/number_parse.h"

namespace selvane {
namespace {

TEST(ParseDxfReal, Syntax) {
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        long double value;
    };
    // The accepted fractions, such as 1.25, 0.25 and 12.5, are sums of powers of two, so the
    // expected values are exact and can be compared without a tolerance. Digits are needed on at
    // least one side of the point, and an exponent needs digits both before and after its letter.
    const Case cases[] = {
        {"integer", "12", true, 12},
        {"negative zero", "-0", true, -0.0L},
        {"plus sign", "+1.25", true, 1.25L},
        {"point without fraction", "3.", true, 3},
        {"fraction without integer", "-.5", true, -0.5L},
        {"exponent", "1.5e+3", true, 1500},
        {"capital exponent", "25E-2", true, 0.25L},
        {"leading and trailing zeros", "00012.5000", true, 12.5L},
        {"comma", "1,5", false, 0},
        {"two points", "1.2.3", false, 0},
        {"empty", "", false, 0},
        {"sign only", "-", false, 0},
        {"point only", ".", false, 0},
        {"exponent only", "e5", false, 0},
        {"exponent without digits", "1e+", false, 0},
        {"nan", "nan", false, 0},
        {"infinity", "inf", false, 0},
        {"hexadecimal", "0x10", false, 0},
        {"inner blank", "1 0", false, 0},
        {"Fortran exponent", "1d5", false, 0},
        {"overflow", "1e5000", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // -99 is not the value of any case, so a parser that returns true without writing its
        // result fails.
        long double v = -99;
        EXPECT_EQ(ParseDxfReal(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
            // -0 equals 0 in a comparison, so the sign needs its own check.
            EXPECT_EQ(std::signbit(v), std::signbit(c.value));
        }
    }
}

// A number too small for long double is accepted and becomes zero, while one too large, like
// 1e5000 above, is refused. Starting from -1 shows that the zero was written.
TEST(ParseDxfReal, UnderflowGivesZeroOrSubnormal) {
    long double v = -1;
    ASSERT_TRUE(ParseDxfReal("1e-6000", v));
    EXPECT_EQ(v, 0);
}

// Fast path (<= 19 digits, |exponent| <= 27) and fallback both give the
// correctly rounded long double, bit for bit.
TEST(ParseDxfReal, MatchesCorrectRounding) {
    // The fixed seed and the plain remainders, without a library distribution, give the same texts
    // on each run, so a failure can be repeated.
    std::mt19937_64 random(12345);
    for (int i = 0; i < 200000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 24);
        std::string text = (random() & 1) ? "-" : "";
        for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
        // point is the number of digits after the decimal point, counted from the end so that a
        // sign does not matter: "-12345" with 2 becomes "-123.45", and with 0 "-12345.". When it
        // equals digits, no point is written.
        const int point = static_cast<int>(random() % (digits + 1));
        if (point < digits) text.insert(text.size() - static_cast<std::size_t>(point), ".");
        if (random() % 3 == 0) {
            // Exponents run from -40 to 39, on both sides of the fast path's limit of 27.
            text += "e" + std::to_string(static_cast<int>(random() % 80) - 40);
        }
        long double parsed = 0;
        ASSERT_TRUE(ParseDxfReal(text, parsed)) << text;
        // strtold reads the decimal point of the current locale, which is '.' in the C locale a
        // program starts with.
        const long double expected = std::strtold(text.c_str(), nullptr);
        ASSERT_EQ(parsed, expected) << text;
    }
}

TEST(ParseDxfInteger, Syntax) {
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        std::int64_t value;
    };
    // Whole numbers written as reals, such as "7.0" and "1e2", are refused, and blanks are not
    // skipped, so the text must be trimmed beforehand. At the upper limit 922337203685477580 * 10
    // + 7 still fits in 64 signed bits, and + 8 does not.
    const Case cases[] = {
        {"plain", "62", true, 62},
        {"negative", "-7", true, -7},
        {"plus", "+5", true, 5},
        {"leading zeros", "007", true, 7},
        {"real", "7.0", false, 0},
        {"exponent", "1e2", false, 0},
        {"empty", "", false, 0},
        {"sign only", "-", false, 0},
        {"beyond 64 bits", "99999999999999999999", false, 0},
        // Between 2^64 and 2^65 + 2^62 a wrapping multiply would land on a
        // small number: 2^64 + 10, 2^64 + 4, 2^65 + 62.
        {"2^64 + 10", "18446744073709551626", false, 0},
        {"negative 2^64 + 4", "-18446744073709551620", false, 0},
        {"2^65 + 62", "36893488147419103294", false, 0},
        {"largest", "9223372036854775807", true, std::numeric_limits<std::int64_t>::max()},
        {"smallest kept", "-9223372036854775807", true, -std::numeric_limits<std::int64_t>::max()},
        {"2^63", "9223372036854775808", false, 0},
        {"leading space", " 7", false, 0},
        {"trailing space", "7 ", false, 0},
        {"two signs", "+-7", false, 0},
        {"sign after digits", "7-", false, 0},
        {"hexadecimal", "0x10", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t v = -99;
        EXPECT_EQ(ParseDxfInteger(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

}  // namespace
}  // namespace selvane
