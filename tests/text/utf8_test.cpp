#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace selvane {
namespace {

// Unicode's table of well-formed sequences at each of its edges, with the
// step NextUtf8 takes from the first byte (the bytes one replacement
// character stands for when ill-formed) and the character length the reader
// and the renderer count.
TEST(Utf8, WellFormedAtEveryEdge) {
    struct Case {
        const char* name;
        std::string bytes;
        bool wellFormed;         // the whole string
        bool firstWellFormed;    // the first step
        std::size_t step;        // the first step's bytes
        std::size_t charLength;  // the first character's bytes
    };
    const Case cases[] = {
        {"Ascii", "A", true, true, 1, 1},
        {"Nul", std::string(1, '\0'), true, true, 1, 1},
        {"TwoByteLowest", "\xC2\x80", true, true, 2, 2},
        {"TwoByteHighest", "\xDF\xBF", true, true, 2, 2},
        {"OverlongTwoByteC0", "\xC0\x80", false, false, 1, 1},
        {"OverlongTwoByteC1", "\xC1\xBF", false, false, 1, 1},
        {"ThreeByteLowest", "\xE0\xA0\x80", true, true, 3, 3},
        {"OverlongThreeByte", "\xE0\x9F\xBF", false, false, 1, 1},
        {"BelowSurrogates", "\xED\x9F\xBF", true, true, 3, 3},
        {"FirstSurrogate", "\xED\xA0\x80", false, false, 1, 1},
        {"LastSurrogate", "\xED\xBF\xBF", false, false, 1, 1},
        {"AboveSurrogates", "\xEE\x80\x80", true, true, 3, 3},
        {"ThreeByteHighest", "\xEF\xBF\xBF", true, true, 3, 3},
        {"FourByteLowest", "\xF0\x90\x80\x80", true, true, 4, 4},
        {"OverlongFourByte", "\xF0\x8F\xBF\xBF", false, false, 1, 1},
        {"Highest", "\xF4\x8F\xBF\xBF", true, true, 4, 4},
        {"AboveHighest", "\xF4\x90\x80\x80", false, false, 1, 1},
        {"LeadF5", "\xF5\x80\x80\x80", false, false, 1, 1},
        {"FiveByteForm", "\xF8\x88\x80\x80\x80", false, false, 1, 1},
        {"ByteFF", "\xFF", false, false, 1, 1},
        {"LoneContinuation", "\x80", false, false, 1, 1},
        {"LeadAtTheEnd", "\xE3", false, false, 1, 1},
        {"CutThreeByte", "\xE3\x81", false, false, 2, 1},
        {"CutFourByteBeforeAscii",
         "\xF0\x9F\x98"
         "A",
         false, false, 3, 1},
        {"AsciiInsteadOfContinuation",
         "\xE3"
         "A\x82",
         false, false, 1, 1},
        {"ContinuationMissingInTheMiddle",
         "\xE3\x81"
         "A",
         false, false, 2, 1},
        {"WellFormedThenStray", "\xC3\xA9\xFF", false, true, 2, 2},
        {"JapaneseAndEmoji", "\xE5\xB1\x85\xF0\x9F\x93\x90", true, true, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Utf8Step step = NextUtf8(c.bytes, 0);
        EXPECT_EQ(step.length, c.step);
        EXPECT_EQ(step.wellFormed, c.firstWellFormed);
        EXPECT_EQ(IsWellFormedUtf8(c.bytes), c.wellFormed);
        EXPECT_EQ(Utf8CharLength(c.bytes, 0), c.charLength);
    }
}

}  // namespace
}  // namespace selvane
