#include "tools/converter/text_dxf.h"

#include <gtest/gtest.h>

#include <sstream>

namespace selvane::converter {
namespace {

bool Repair(std::string_view in, std::string& out, RepairSummary& summary, std::string& error) {
    std::ostringstream text;
    const bool ok = RepairTextDxf(in, text, summary, error);
    out = text.str();
    return ok;
}

TEST(RepairTextDxf, SoundTextPassesUnchanged) {
    for (const std::string_view text :
         {std::string_view("999\nmade by hand\n  0\nSECTION\n  2\nENTITIES\n  1\n\n  0\nENDSEC\n"
                           "  0\nEOF\n"),
          std::string_view("  0\r\nSECTION\r\n  1\r\n a\tb \r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n")}) {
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
    const std::string in =
        "  0\r\nMTEXT\r\n  3\r\nbla bla b\r\x1b"
        "a\x14\x0f\\U+0254\r\nS)\x01\x04TS\r\n"
        "  1\r\n0721Sf`\\U+068F#\x04"
        "E\r\n  7\r\nStandard\r\n  0\r\nLINE\r\n  0\r\nEOF\r\n";
    std::string out;
    RepairSummary summary;
    std::string error;
    ASSERT_TRUE(Repair(in, out, summary, error)) << error;
    EXPECT_EQ(out,
              "  0\r\nMTEXT\r\n  3\r\nbla bla b\r\n  1\r\n0721Sf`\\U+068F#\r\n  7\r\nStandard\r\n"
              "  0\r\nLINE\r\n  0\r\nEOF\r\n");
    EXPECT_EQ(summary.cutValues, 2u);
    EXPECT_EQ(summary.strayLines, 1u);
}

TEST(RepairTextDxf, ALineBreakInAnIntactValueIsKeptAsCaretJ) {
    std::string out;
    RepairSummary summary;
    std::string error;
    ASSERT_TRUE(Repair("  1\nfirst\nsecond\n  0\nEOF\n", out, summary, error)) << error;
    EXPECT_EQ(out, "  1\nfirst^Jsecond\n  0\nEOF\n");
    EXPECT_EQ(summary.strayLines, 1u);
}

TEST(RepairTextDxf, WhatFollowsEofIsDropped) {
    std::string out;
    RepairSummary summary;
    std::string error;
    ASSERT_TRUE(Repair("  0\nEOF\n\njunk\x01\n", out, summary, error)) << error;
    EXPECT_EQ(out, "  0\nEOF\n");
}

TEST(RepairTextDxf, IncompleteTextIsRefused) {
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

TEST(IsGroupCodeLine, TakesIntegersOfTheDxfRangeOnly) {
    for (const char* good : {"0", "  0", " 10 ", "1071", "-5", "999\t"}) {
        EXPECT_TRUE(IsGroupCodeLine(good)) << good;
    }
    for (const char* bad : {"", " ", "1072", "-6", "1.0", "0x10", "10a", "S)"}) {
        EXPECT_FALSE(IsGroupCodeLine(bad)) << bad;
    }
}

}  // namespace
}  // namespace selvane::converter
