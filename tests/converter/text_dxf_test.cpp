/*
 * Feeds small DXF texts to the repair and compares the whole output, so a pair that is lost, added
 * or shifted shows at once. The summary is checked beside the text, since cut values, stray lines,
 * damaged entities and layer colours are counted separately. Layer states come from their own
 * parser and are handed to the repair as an optional last argument. The last tests check that
 * parser and the group code test alone.
 */
#include "tools/converter/text_dxf.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace selvane::converter {
namespace {

// Collects the repaired text in a string and hands it over even when the repair fails. It passes
// no layer states; the test that needs them calls RepairTextDxf itself.
bool Repair(std::string_view in, std::string& out, RepairSummary& summary, std::string& error) {
    std::ostringstream text;
    const bool ok = RepairTextDxf(in, text, summary, error);
    out = text.str();
    return ok;
}

TEST(RepairTextDxf, SoundTextPassesUnchanged) {
    // The first text has an empty value, the second CR LF line ends and a value with a tab and
    // outer blanks. None of these may be taken for damage.
    for (const std::string_view text :
         {std::string_view("999\nmade by hand\n  0\nSECTION\n  2\nENTITIES\n  1\n\n  0\nENDSEC\n"
                           "  0\nEOF\n"),
          std::string_view("  0\r\nSECTION\r\n  1\r\n a\tb \r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n")}) {
        // New for each text, so that nothing from the first can show in the counts of the second.
        std::string out;
        RepairSummary summary;
        std::string error;
        ASSERT_TRUE(Repair(text, out, summary, error)) << error;
        EXPECT_EQ(out, text);
        EXPECT_EQ(summary.cutValues, 0u);
        EXPECT_EQ(summary.strayLines, 0u);
    }
}

// The shape the DWG reader wrote for a long MTEXT of a 2018 drawing: bytes
// from beyond the string, with a CR and an LF among them, in two values.
TEST(RepairTextDxf, GarbageInValuesIsCutAndThePairsStayAligned) {
    // The literals are split after \x1b and \x04 because a hex escape would also take the a or E
    // that follows as a digit.
    const std::string in =
        "  0\r\nMTEXT\r\n  3\r\nbla bla b\r\x1b"
        "a\x14\x0f\\U+0254\r\nS)\x01\x04TS\r\n"
        "  1\r\n0721Sf`\\U+068F#\x04"
        "E\r\n  7\r\nStandard\r\n  0\r\nLINE\r\n  0\r\nEOF\r\n";
    std::string out;
    RepairSummary summary;
    std::string error;
    ASSERT_TRUE(Repair(in, out, summary, error)) << error;
    // The first value ends at its first control character, the lone CR. The line "S)..." after it
    // is no group code and is dropped as stray, not joined, because the value before it was
    // already cut. The code 1 line is then read as a code again.
    EXPECT_EQ(out,
              "  0\r\nMTEXT\r\n  3\r\nbla bla b\r\n  1\r\n0721Sf`\\U+068F#\r\n  7\r\nStandard\r\n"
              "  0\r\nLINE\r\n  0\r\nEOF\r\n");
    EXPECT_EQ(summary.cutValues, 2u);
    EXPECT_EQ(summary.strayLines, 1u);
}

// Damaged entities are counted by kind, once each, and only in the drawing's
// sections: a damaged value of a dictionary takes nothing from the drawing.
TEST(RepairTextDxf, DamagedEntitiesAreCountedByKindOnce) {
    const std::string in =
        "  0\nSECTION\n  2\nENTITIES\n"
        "  0\nMTEXT\n  3\nab\x01\n  1\ncd\x02\n"
        "  0\nTEXT\n  1\nok\n"
        "  0\nTEXT\n  1\nx\x03y\n"
        "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n"
        "  0\nXRECORD\n  1\nz\x04\n"
        "  0\nENDSEC\n  0\nEOF\n";
    std::string out;
    RepairSummary summary;
    std::string error;
    ASSERT_TRUE(Repair(in, out, summary, error)) << error;
    // Four values are cut: ab, cd, x and z. The MTEXT holds two of them but counts once, only the
    // second TEXT is damaged, and the XRECORD in OBJECTS adds to the cut values alone.
    EXPECT_EQ(summary.cutValues, 4u);
    const std::map<std::string, std::size_t> expected{{"MTEXT", 1}, {"TEXT", 1}};
    EXPECT_EQ(summary.damagedEntities, expected);
}

TEST(RepairTextDxf, ALineBreakInAnIntactValueIsKeptAsCaretJ) {
    std::string out;
    RepairSummary summary;
    std::string error;
    // "second" stands where a group code is due and is none, so it is taken as the rest of
    // "first".
    ASSERT_TRUE(Repair("  1\nfirst\nsecond\n  0\nEOF\n", out, summary, error)) << error;
    EXPECT_EQ(out, "  1\nfirst^Jsecond\n  0\nEOF\n");
    EXPECT_EQ(summary.strayLines, 1u);
}

TEST(RepairTextDxf, WhatFollowsEofIsDropped) {
    std::string out;
    RepairSummary summary;
    std::string error;
    // The control character after EOF is no error either: reading ends with the EOF pair.
    ASSERT_TRUE(Repair("  0\nEOF\n\njunk\x01\n", out, summary, error)) << error;
    EXPECT_EQ(out, "  0\nEOF\n");
}

TEST(RepairTextDxf, IncompleteTextIsRefused) {
    // The first text has whole pairs but no EOF, the second ends between a code and its value, the
    // third starts with no code, and the empty one lacks EOF too.
    const std::pair<const char*, const char*> cases[] = {
        {"  0\nSECTION\n  0\nENDSEC\n", "before the EOF"},
        {"  0\nSECTION\n 10\n", "after a group code"},
        {"junk\n  0\nEOF\n", "line 1 is not a group code"},
        {"", "before the EOF"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        std::string out;
        RepairSummary summary;
        std::string error;
        EXPECT_FALSE(Repair(text, out, summary, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

// The DWG reader writes every layer's colour negative (off); the states it
// reports separately decide the sign of each layer's colour, and nothing else.
TEST(RepairTextDxf, LayerColoursFollowTheReportedStates) {
    // The table's own 62 of -1 belongs to TABLE, not to a LAYER row, and must stay. So must the
    // colours in ENTITIES, though their handles 1B and 1A are among the reported states.
    constexpr std::string_view in =
        "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  5\n2\n 62\n-1\n"
        "  0\nLAYER\n  5\n1a\n  2\non\n 62\n    -7\n"
        "  0\nLAYER\n  5\n1B\n  2\noff\n 62\n    -30\n"
        "  0\nLAYER\n  5\n1C\n  2\nwas off, is on\n 62\n     5\n"
        "  0\nLAYER\n  5\nFF\n  2\nunknown\n 62\n    -3\n"
        "  0\nENDTAB\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nENTITIES\n  0\nLAYER\n  5\n1B\n 62\n4\n"
        "  0\nLINE\n  5\n1A\n 62\n-3\n  0\nENDSEC\n  0\nEOF\n";
    constexpr std::string_view expected =
        "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  5\n2\n 62\n-1\n"
        "  0\nLAYER\n  5\n1a\n  2\non\n 62\n7\n"
        "  0\nLAYER\n  5\n1B\n  2\noff\n 62\n    -30\n"
        "  0\nLAYER\n  5\n1C\n  2\nwas off, is on\n 62\n     5\n"
        "  0\nLAYER\n  5\nFF\n  2\nunknown\n 62\n3\n"
        "  0\nENDTAB\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nENTITIES\n  0\nLAYER\n  5\n1B\n 62\n4\n"
        "  0\nLINE\n  5\n1A\n 62\n-3\n  0\nENDSEC\n  0\nEOF\n";
    LayerStates states;
    // State 1 means off. The letter case of handles differs from the drawing's on purpose: "1A"
    // must find 1a, and "1b" must find 1B.
    ASSERT_TRUE(ParseLayerStates("1A 0\n1b 1\n1C 0\n", states));
    std::ostringstream out;
    RepairSummary summary;
    std::string error;
    ASSERT_TRUE(RepairTextDxf(in, out, summary, error, &states)) << error;
    EXPECT_EQ(out.str(), expected);
    // Only -7 and -3 change, and they lose their padding. -30 is off and already negative, 5 is on
    // and already positive, so both lines stay as written.
    EXPECT_EQ(summary.layerColours, 2u);
    // Handle FF has no reported state: its layer is counted here and treated as on.
    EXPECT_EQ(summary.unknownLayers, 1u);
}

TEST(ParseLayerStates, RefusesAnythingButHandleAndState) {
    LayerStates states;
    EXPECT_TRUE(ParseLayerStates("", states));
    EXPECT_TRUE(states.empty());
    // A blank line is skipped, the last line needs no line end, and handles are stored in upper
    // case.
    EXPECT_TRUE(ParseLayerStates("10 0\n\n27a 1", states));
    EXPECT_EQ(states, (LayerStates{{"10", false}, {"27A", true}}));
    // A missing state, a state other than 0 or 1, and a third word are each refused.
    for (const char* bad : {"10", "10 2", "10 on", "10 0 1"}) {
        EXPECT_FALSE(ParseLayerStates(bad, states)) << bad;
    }
}

TEST(IsGroupCodeLine, TakesIntegersOfTheDxfRangeOnly) {
    // Both ends of the range, -5 and 1071, are taken, and blanks or tabs may stand around the
    // number.
    for (const char* good : {"0", "  0", " 10 ", "1071", "-5", "999\t"}) {
        EXPECT_TRUE(IsGroupCodeLine(good)) << good;
    }
    // An empty or blank line is not read as 0, and the whole line must be a decimal integer, so
    // "10a" is not 10.
    for (const char* bad : {"", " ", "1072", "-6", "1.0", "0x10", "10a", "S)"}) {
        EXPECT_FALSE(IsGroupCodeLine(bad)) << bad;
    }
}

}  // namespace
}  // namespace selvane::converter
