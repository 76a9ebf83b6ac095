/*
 * Checks the steps that turn the stored text of a drawing into readable text. Escapes of the form
 * \U+XXXX become UTF-8 in place, for one string or for the rows of a table; paragraph text is cut
 * into lines, and format codes are taken out of each line. MTextPlainText joins cutting and
 * stripping, so its results follow from the rules set by the split and strip cases. Malformed
 * input has fixed results here as well, and a change to them changes what a drawing shows.
 * Utf16Length is checked separately, on valid and broken UTF-8.
 */
#include "dxf/text_decode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/mtext_codes.h"
#include "text/utf8.h"

namespace selvane {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using namespace std::string_literals;

// The name becomes part of the test's name, so it must be unique in its suite and made of letters,
// digits or underscores. The texts are std::string because some results contain a zero byte, which
// the s suffix on the literal keeps.
struct DecodeCase {
    const char* name;
    std::string in;
    std::string out;
};

class DecodeUnicodeEscapesTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUnicodeEscapesTest, DecodesEveryEscape) {
    const DecodeCase& c = GetParam();
    std::string s = c.in;
    const bool changed = DecodeUnicodeEscapes(s);
    EXPECT_EQ(s, c.out);
    // The returned flag must agree with a real change of the text, so that a caller can rely on it
    // instead of comparing.
    EXPECT_EQ(changed, c.in != c.out);
}

// Up to four characters after \U+ belong to an escape. In MultibyteInsideEscape these are three
// Japanese characters and "a", ten bytes in all, which leaves "b". At the end of the text fewer
// digits will do: 41 gives "A". The pair D83D, DE00 joins to 0x10000 + 0x3D * 0x400 + 0x200 =
// 0x1F600, and a surrogate without its partner becomes U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeUnicodeEscapesTest,
    ::testing::Values(DecodeCase{"DegreeBetweenLetters", R"(A\U+00B0B)", "A\u00B0B"},
                      DecodeCase{"TwoInARow", R"(\U+00B0\U+00B0)", "\u00B0\u00B0"},
                      DecodeCase{"DifferentEscapes", R"(\U+65E5\U+672C 60\U+00B1)",
                                 "\u65E5\u672C 60\u00B1"},
                      DecodeCase{"LowercaseHexDigits", R"(caf\U+00e9)", "caf\u00E9"},
                      // Not hexadecimal: the seven characters become the character of code 0.
                      DecodeCase{"NotHexGivesNul", R"(x\U+ZZZZy)", "x\0y"s},
                      DecodeCase{"PartlyHexGivesNul", R"(\U+00G1!)", "\0!"s},
                      DecodeCase{"ShortAtEnd", R"(ab\U+41)", "abA"},
                      DecodeCase{"BareAtEnd", R"(ab\U+)", "ab\0"s},
                      // Characters after \U+ are counted as characters, not bytes.
                      DecodeCase{"MultibyteInsideEscape", "\\U+\u65E5\u672C\u8A9Eab", "\0b"s},
                      DecodeCase{"LowercaseUIsLeft", R"(\u+00B0)", R"(\u+00B0)"},
                      DecodeCase{"NoEscape", "plain \u00B0 text", "plain \u00B0 text"},
                      // A decoded backslash may start a new escape, which the next round decodes.
                      DecodeCase{"DecodedBackslashStartsEscape", R"(\U+005CU+0041)", "A"},
                      // Characters beyond FFFF are written as a UTF-16 pair of escapes.
                      DecodeCase{"SurrogatePairJoined", R"(\U+D83D\U+DE00!)", "\U0001F600!"},
                      DecodeCase{"LoneSurrogateReplaced", R"(a\U+D800b)", "a\uFFFDb"}),
    [](const auto& info) { return std::string(info.param.name); });

// The overload for a table decodes the str of each row in place; a row without an escape between
// two others must come through as it was.
TEST(DecodeUnicodeEscapes, TableRewritesOnlyRowsWithEscapes) {
    std::vector<TTextBlk> table(3);
    table[0].str = R"(R\U+00B2)";
    table[1].str = "plain";
    table[2].str = R"(\U+2300 10)";
    DecodeUnicodeEscapes(table);
    EXPECT_EQ(table[0].str, "R\u00B2");
    EXPECT_EQ(table[1].str, "plain");
    EXPECT_EQ(table[2].str, "\u2300 10");
}

struct SplitCase {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
};

class SplitMTextLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitMTextLinesTest, CutsIntoLines) {
    const SplitCase& c = GetParam();
    // The vector starts with an old line, so a function that appends instead of replacing fails,
    // also for empty content.
    std::vector<std::string> lines = {"left over from before"};
    const int count = SplitMTextLines(c.content, lines);
    EXPECT_THAT(lines, ElementsAreArray(c.lines));
    EXPECT_EQ(count, static_cast<int>(c.lines.size()));
}

// A line holding just a closing brace, with or without blanks around it, is dropped wherever it
// stands, while a blank line is dropped just at the end, and one at most. So "a\P\P" is cut into
// "a", "" and "", and loses the last of them. Lines keep their blanks and format codes, which is
// why "{\fArial;Top" still has its opening brace.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitMTextLinesTest,
    ::testing::Values(
        SplitCase{"TrailingBreakDropsEmptyLastLine", R"(Line1\PLine2\P)", {"Line1", "Line2"}},
        SplitCase{"ClosingBraceLineDropped", "{\\fArial;Top\\P}", {"{\\fArial;Top"}},
        SplitCase{"BraceLinesDroppedAnywhere", "a\\P } \\Pb\\P}", {"a", "b"}},
        SplitCase{"CaretJBreaks", "a^Jb", {"a", "b"}},
        SplitCase{"TwoBreaksKeepEmptyLine", R"(a\P\Pb)", {"a", "", "b"}},
        SplitCase{"OnlyLastBlankLineDropped", R"(a\P\P)", {"a", ""}},
        SplitCase{"BlankLastLineDropped", "a\\P  \t", {"a"}},
        SplitCase{"LinesNotTrimmed", R"( a \P b)", {" a ", " b"}}, SplitCase{"Empty", "", {}},
        // \p opens a paragraph-format code; it does not end a line.
        SplitCase{
            "ParagraphFormatIsNotABreak", R"(\pxqc;Centred\PNext)", {R"(\pxqc;Centred)", "Next"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StripCase {
    const char* name;
    std::string line;
    std::string text;
};

class StripMTextCodesTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripMTextCodesTest, RemovesCodes) {
    EXPECT_EQ(StripMTextCodes(GetParam().line), GetParam().text);
}

// Codes such as \f, \H, \W, \C and \p take an argument up to the semicolon, or to the end of the
// line when there is none. \L, \l, \O, \o and \S lose just the two characters. A caret goes
// together with the character after it: "1\S1^ 2;" leaves 1, 1, 2 and the semicolon.
INSTANTIATE_TEST_SUITE_P(
    Cases, StripMTextCodesTest,
    ::testing::Values(StripCase{"FontCodeInGroup", R"({\fArial|b0|i0|c128|p34;Text})", "Text"},
                      StripCase{"Underline", R"(\LUnder\l)", "Under"},
                      // S takes no argument here, so the semicolon stays.
                      StripCase{"StackAndCaretSpace", R"(1\S1^ 2;)", "112;"},
                      StripCase{"EscapedBackslash", R"(a\\b)", R"(a\b)"},
                      StripCase{"EscapedBraces", R"(\{x\})", "x}"},
                      StripCase{"HeightAndWidth", R"(\H2.5x;Big \W0.8;narrow)", "Big narrow"},
                      StripCase{"ColourInGroup", R"({\C1;Red} text)", "Red text"},
                      StripCase{"MissingSemicolonTakesRest", R"(ok\fArial)", "ok"},
                      StripCase{"OverlineStrikeAndTab", R"(\Oover\o ^Itab\~x)", "over tabx"},
                      StripCase{"ParagraphFormat", R"({\pxqc;Centred})", "Centred"},
                      StripCase{"Japanese", "\u65E5\u672C\\W0.8;\u8A9E", "\u65E5\u672C\u8A9E"},
                      StripCase{"PlainText", "Plain text", "Plain text"}),
    [](const auto& info) { return std::string(info.param.name); });

// The text a person reads: lines as cut, codes gone, joined by the break given.
TEST(MTextPlainText, JoinsTheStrippedLines) {
    struct Case {
        const char* name;
        std::string content;
        std::string plain;
    };
    // In the first case the text is cut at \P into "{\fArial|b1;Room}" and "\H2.5x;101". Stripping
    // gives "Room" and "101", and the break goes between them. The bar inside the font code
    // disappears with the code, so the one in the result is the break.
    const Case cases[] = {
        {"BreakAndFormats", R"({\fArial|b1;Room}\P\H2.5x;101)", "Room|101"},
        {"CaretJAndTrailingBreak", R"(a^Jb\P)", "a|b"},
        {"EmptyLineKept", R"(a\P\Pb)", "a||b"},
        {"EscapedBackslashStays", R"(C:\\drawings)", R"(C:\drawings)"},
        {"ParagraphFormatIsNoBreak", R"(\pxqc;Centred)", "Centred"},
        {"Plain", "plain", "plain"},
        {"Empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MTextPlainText(c.content, "|"), c.plain) << c.name;
    // The break is a string, not a single byte: here it is one character of three bytes in UTF-8.
    EXPECT_EQ(MTextPlainText(R"(a\Pb)", "\u23CE"), "a\u23CEb");
}

TEST(Utf16Length, CountsCodeUnits) {
    struct Case {
        const char* name;
        std::string text;
        int units;
    };
    // A character beyond FFFF needs a surrogate pair and counts as 2. Bytes that form no valid
    // character count one each: "\xE6\x97" is the beginning of a three-byte sequence and gives 2,
    // not 1.
    const Case cases[] = {
        {"empty", "", 0},
        {"ascii", "abc", 3},
        {"twoByte", "\u00B0C", 2},
        {"japanese", "\u65E5\u672C", 2},
        {"beyondFFFF", "\U0001F600", 2},
        {"strayByte", "a\xFF", 2},
        {"truncatedSequence", "\xE6\x97", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf16Length(c.text), c.units) << c.name;
}

}  // namespace
}  // namespace selvane
