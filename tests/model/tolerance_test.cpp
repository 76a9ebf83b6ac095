// The one reading of a tolerance text: the window's box, the settings file and
// selvane-diff's option all go through it.
#include "model/tolerance.h"

#include <gtest/gtest.h>

#include <string>

namespace selvane {
namespace {

// One text and the reading expected of it. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct ToleranceText {
    const char* name;
    const char* text;
    bool isNumber;
    double value;  // what a comparison uses
};

class ToleranceTexts : public testing::TestWithParam<ToleranceText> {};

// The two functions must agree on what a number is: ReadTolerance still gives a value for a bad
// text, 1.0, where ParseTolerance gives none.
TEST_P(ToleranceTexts, ReadAsDecimalOrOne) {
    const ToleranceText& c = GetParam();
    const ToleranceReading r = ReadTolerance(c.text);
    EXPECT_EQ(r.isNumber, c.isNumber) << c.text;
    // The comparison is exact, so "0,001" must give the very double that the literal 0.001 gives.
    EXPECT_EQ(r.value, c.value) << c.text;
    EXPECT_EQ(ParseTolerance(c.text).has_value(), c.isNumber) << c.text;
}

// A single comma is a decimal point, so "1,234" is 1.234 and not 1234; a second separator of
// either kind makes the text no number. Blanks are allowed around the number but not inside it,
// and anything left over after it rejects the whole text. The words inf and nan and hexadecimal
// are refused although the C library's strtod would take them.
INSTANTIATE_TEST_SUITE_P(
    Texts, ToleranceTexts,
    testing::Values(
        ToleranceText{"Plain", "0.5", true, 0.5}, ToleranceText{"Blanks", "  2 ", true, 2},
        ToleranceText{"TabsAndLineEnd", "\t0.25\r\n", true, 0.25},
        ToleranceText{"Plus", "+0.25", true, 0.25}, ToleranceText{"Negative", "-0.1", true, -0.1},
        ToleranceText{"LeadingDot", ".5", true, 0.5},
        ToleranceText{"Exponent", "1e-3", true, 0.001},
        // A decimal comma in every locale: the qcad flange pair needs 0.001.
        ToleranceText{"Comma", "0,001", true, 0.001},
        ToleranceText{"CommaThousandths", "1,234", true, 1.234},
        ToleranceText{"NegativeComma", "-0,5", true, -0.5},
        ToleranceText{"LeadingComma", ",5", true, 0.5},
        ToleranceText{"CommaAndExponent", "2,5e-2", true, 0.025},
        // Typed with a Japanese input method.
        ToleranceText{"FullWidth", "\xef\xbc\x90\xef\xbc\x8e\xef\xbc\x90\xef\xbc\x95", true, 0.05},
        ToleranceText{"FullWidthComma", "\xef\xbc\x90\xef\xbc\x8c\xef\xbc\x92", true, 0.2},
        ToleranceText{"FullWidthMinusAndSpace", "\xe3\x80\x80\xe2\x88\x92\xef\xbc\x91", true, -1},
        ToleranceText{"Empty", "", false, 1.0}, ToleranceText{"OnlyBlanks", "   ", false, 1.0},
        ToleranceText{"Word", "abc", false, 1.0},
        ToleranceText{"PointAndComma", "1.234,5", false, 1.0},
        ToleranceText{"GroupedThousands", "1,000.5", false, 1.0},
        ToleranceText{"TwoCommas", "1,2,3", false, 1.0},
        ToleranceText{"LoneComma", ",", false, 1.0}, ToleranceText{"LonePoint", ".", false, 1.0},
        ToleranceText{"TwoSigns", "+-1", false, 1.0},
        ToleranceText{"TrailingJunk", "0.5mm", false, 1.0},
        ToleranceText{"InnerBlank", "0. 5", false, 1.0},
        ToleranceText{"Infinity", "inf", false, 1.0},
        ToleranceText{"NotANumber", "nan", false, 1.0}, ToleranceText{"Hex", "0x10", false, 1.0},
        ToleranceText{"OutOfRange", "1e999", false, 1.0},
        ToleranceText{"FullWidthSlash", "\xef\xbc\x91\xef\xbc\x8f\xef\xbc\x92", false, 1.0},
        ToleranceText{"OtherNonAscii", "0.5\xc2\xb5", false, 1.0},
        ToleranceText{"CutUtf8", "0.5\xef\xbc", false, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

// The two values differ, so a text that cannot be read does not fall back to the default of 0.1.
TEST(Tolerance, DefaultsAreNamed) {
    EXPECT_EQ(kDefaultTolerance, 0.1);
    EXPECT_EQ(kNotANumberTolerance, 1.0);
}

}  // namespace
}  // namespace selvane
