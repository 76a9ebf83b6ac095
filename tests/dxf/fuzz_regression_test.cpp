// Inputs the fuzz targets (fuzz/) found faults with, and hostile texts of the
// same families: each must read or decode to its plain result.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dxf/text_decode.h"

namespace selvane {
namespace {

using namespace std::string_literals;

// Beyond 16 KiB a text is decoded in one pass instead of escape by escape; a
// plain tail longer than that must not change what the head decodes to.
const std::string kLongTail(17 * 1024, '.');

struct LongTextCase {
    const char* name;
    std::string text;
};

class LongTextDecodeTest : public ::testing::TestWithParam<LongTextCase> {};

TEST_P(LongTextDecodeTest, DecodesAsAShortTextDoes) {
    std::string shortText = GetParam().text;
    DecodeUnicodeEscapes(shortText);
    std::string longText = GetParam().text + kLongTail;
    EXPECT_TRUE(DecodeUnicodeEscapes(longText));
    EXPECT_EQ(longText, shortText + kLongTail);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongTextDecodeTest,
    ::testing::Values(LongTextCase{"Degree", R"(A\U+00B0B)"},
                      LongTextCase{"RepeatedEscape", R"(\U+00B0x\U+00B0\U+00B0)"},
                      LongTextCase{"NotHexGivesNul", R"(x\U+ZZZZy)"},
                      LongTextCase{"ShortEscape", R"(x\U+41 y)"},
                      LongTextCase{"SurrogatePair", R"(\U+D83D\U+DE00)"},
                      LongTextCase{"LoneSurrogate", R"(a\U+DC00b)"},
                      // A decoded backslash, U or + completes an escape with the text
                      // around it, which is then decoded as well.
                      LongTextCase{"DecodedBackslashStartsAnEscape", R"(\U+005CU+0041)"},
                      LongTextCase{"DecodedUCompletesAnEscape", R"(\\U+0055+0042)"},
                      LongTextCase{"DecodedPlusCompletesAnEscape", R"(\U\U+002B0043)"},
                      LongTextCase{"ThreeBytesFromOneEscape", R"(\U+65E5\U+672C)"},
                      LongTextCase{"EscapeAtTheStart", R"(\U+0041)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A megabyte of distinct escapes took minutes when every distinct escape
// rescanned the whole text.
TEST(LongTextDecode, ManyDistinctEscapesDecodeInOnePass) {
    std::string text, expected;
    for (unsigned i = 0; i < 140000; ++i) {
        const unsigned code = 0x4E00 + i % 20000;
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\U+%04X", code);
        text += escape;
        expected += static_cast<char>(0xE0 | (code >> 12));
        expected += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        expected += static_cast<char>(0x80 | (code & 0x3F));
    }
    EXPECT_TRUE(DecodeUnicodeEscapes(text));
    EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace selvane
