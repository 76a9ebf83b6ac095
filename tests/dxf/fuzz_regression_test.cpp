// Inputs the fuzz targets (fuzz/) found faults with, and hostile texts of the
// same families: each must read or decode to its plain result.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dxf/text_decode.h"
#include "model/layers.h"
#include "reader_fixture.h"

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

// Layer rows and entities taking turns (the file opens a LAYER table again
// around each entity): every entity still finds the first row of its layer's
// name. Rebuilding the name index at every layer row made this quadratic.
TEST(LayerRowsBetweenEntities, EachEntityTakesTheColourOfTheFirstRowOfItsLayer) {
    std::string dxf = "0\nSECTION\n2\nENTITIES\n";
    constexpr int kLayers = 20000;
    for (int k = 0; k < kLayers; ++k) {
        // LINE k closes at the (0, LAYER) pair, after the new row is added
        // and before it has its name.
        dxf += "0\nTABLE\n2\nLAYER\n0\nLINE\n8\nL" + std::to_string(k / 2) + "\n";
        dxf += "0\nLAYER\n2\nL" + std::to_string(k) + "\n62\n" + std::to_string(k % 200 + 1) +
               "\n0\nENDTAB\n";
    }
    dxf += "0\nLINE\n8\nL0\n0\nENDSEC\n0\nEOF\n";
    testing::Loaded loaded;
    testing::LoadText(loaded, dxf);
    ASSERT_EQ(loaded.status, "");
    const DrawingModel& m = loaded.model;
    ASSERT_EQ(m.ModelLines.size(), kLayers + 1u);
    // LINE 0 looks for L0 while row 0 has no name yet: a row L0 of colour 7
    // is added after it. Row 0 is then named L0 and, coming first, is the
    // row every later L0 finds.
    EXPECT_EQ(m.ModelLines[0].color, 7);
    for (int k = 1; k < kLayers; ++k) {
        ASSERT_EQ(m.ModelLines[k].color, k / 2 % 200 + 1) << "line " << k;
    }
    EXPECT_EQ(m.ModelLines[kLayers].color, 1);
    EXPECT_EQ(m.LayerTable.size(), kLayers + 1u);
}

// A row renamed after a lookup found it under its old name: the old name no
// longer finds it, the new name does.
TEST(LayerRowsBetweenEntities, RenamedRowMovesInTheIndex) {
    const std::string dxf = testing::InEntities(
        "0\nLINE\n8\nA\n"                              // adds A (7)
        "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n62\n3\n"  // a second A (3)
        "0\nLINE\n8\n\n"                               // empty name
        "0\nLAYER\n2\nC\n62\n4\n0\nENDTAB\n"           // a row "" that becomes C
        "0\nLINE\n8\nA\n"
        "0\nLINE\n8\nC\n"
        "0\nLINE\n8\n\n");
    testing::Loaded loaded;
    testing::LoadText(loaded, dxf);
    ASSERT_EQ(loaded.status, "");
    const DrawingModel& m = loaded.model;
    ASSERT_EQ(m.ModelLines.size(), 5u);
    EXPECT_EQ(m.ModelLines[0].color, 7);  // A, added by the lookup
    // The empty name closes at (0, LAYER) and finds the new, unnamed row.
    EXPECT_EQ(m.ModelLines[1].color, 7);
    EXPECT_EQ(m.ModelLines[2].color, 7);  // A: the first row of that name
    EXPECT_EQ(m.ModelLines[3].color, 4);  // C
    // "" is no row's name any more: a row of colour 7 is added for it.
    EXPECT_EQ(m.ModelLines[4].color, 7);
    ASSERT_EQ(m.LayerTable.size(), 4u);
    EXPECT_EQ(m.LayerTable[2].Name, "C");
    EXPECT_EQ(m.LayerTable[3].Name, "");
}

}  // namespace
}  // namespace selvane
