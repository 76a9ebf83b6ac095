/*
 * Checks how drawing text is turned into canvas calls: special codes in the string are replaced,
 * bytes are counted for fitted text, and a row's font and top-left corner are computed. The
 * drawing cases start from one default row, change a few fields and compare the recorded calls as
 * exact strings, so one pixel of difference fails. Each draw selects its own font, writes zero or
 * more lines and puts the earlier font back. Coordinates grow upward in the drawing but downward
 * in pixels, which is why an offset above the anchor lowers the expected y.
 */
#include "render/text_renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/recording_canvas.h"

namespace selvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One input with its result for both variants. The two differ only in the diameter sign, Φ or φ,
// so equal results in the other rows prove that the variant changes nothing else.
struct CodeCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters and
    // digits.
    std::string name;
    std::string in;
    std::string other;     // drawing 2's view and a loaded model
    std::string drawing1;  // drawing 1's view
};

class ReplaceTextCodesTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ReplaceTextCodesTest, ReplacesInOrder) {
    const CodeCase& c = GetParam();
    EXPECT_EQ(ReplaceTextCodes(c.in, TextCodeVariant::Other), c.other);
    EXPECT_EQ(ReplaceTextCodes(c.in, TextCodeVariant::Drawing1View), c.drawing1);
}

// "\U+25A1A" shows that exactly four hex digits belong to the escape: the final A stays as text.
// The two diameter rows and the degree and plus-minus rows mix letter cases because both are
// accepted, while an unlisted code such as %%X passes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceTextCodesTest,
    ::testing::Values(CodeCase{"DiameterLower", "%%c30", "Φ30", "φ30"},
                      CodeCase{"DiameterUpper", "%%C30", "Φ30", "φ30"},
                      CodeCase{"Percent", "100%%%", "100%", "100%"},
                      // %%C goes before %%%: the leading % stays.
                      CodeCase{"PercentBeforeDiameter", "%%%C", "%Φ", "%φ"},
                      CodeCase{"Degrees", "90%%D 45%%d", "90° 45°", "90° 45°"},
                      CodeCase{"PlusMinus", "%%P0.5 %%p1", "±0.5 ±1", "±0.5 ±1"},
                      CodeCase{"Square", "\\U+25A1A", "□A", "□A"},
                      CodeCase{"EmptySet", "\\U+2205 12", "Φ 12", "φ 12"},
                      CodeCase{"OtherEscapesStay", "\\U+00B0 %%X", "\\U+00B0 %%X", "\\U+00B0 %%X"},
                      CodeCase{"Plain", "図面 A-1", "図面 A-1", "図面 A-1"}),
    [](const auto& info) { return info.param.name; });

TEST(Cp932ByteLength, CountsBytesOfTheJapaneseCodePage) {
    EXPECT_EQ(Cp932ByteLength(""), 0);
    EXPECT_EQ(Cp932ByteLength("ABC"), 3);
    // Six bytes in UTF-8 but four in the code page, so returning the string's own size would fail
    // here.
    EXPECT_EQ(Cp932ByteLength("日本"), 4);
    EXPECT_EQ(Cp932ByteLength("ｱｲ"), 2) << "half-width kana are single bytes";
    EXPECT_EQ(Cp932ByteLength("①"), 2) << "the Windows extensions are in the code page";
    EXPECT_EQ(Cp932ByteLength("a😀b"), 3) << "a missing character counts as one '?'";
    // The literal is split because a hex escape takes in every hex digit after it: "\xffb" would
    // be read as one oversized escape.
    EXPECT_EQ(Cp932ByteLength("a\xff"
                              "b"),
              3)
        << "a broken byte counts as one";
    // 0xE3 announces a three-byte sequence, but A and b are not continuation bytes. It therefore
    // counts alone: a, the broken byte, A and b make 4.
    EXPECT_EQ(Cp932ByteLength("a\xe3"
                              "Ab"),
              4)
        << "a lead byte without its continuation never swallows the characters after it";
}

// The recording canvas makes every character `width` pixels wide (half the
// height when the font has no width), so offsets can be checked exactly.
constexpr TPixel kCentre{100, 50};

// The defaults give a left-aligned one-line row. The two points differ on purpose: a10 lands at
// pixel (110, 30) and a11 at (70, 60), so the expected corner reveals which one was used as the
// anchor.
struct TextArgs {
    std::string text = "abc";
    double s = 1;
    TAcadPoint a10{10, 20, 0};
    TAcadPoint a11{-30, -10, 0};  // the second point of a one-line row
    int16 code72 = 0;
    int16 code73 = 0;
    double code40 = 10;  // m = 13 pixels at s = 1
    double code41 = 1;   // character width [13 * 0.51 * 0.75] = 5
    double code50 = 0;
    double spacing = 1;
    int16 code71 = 0;
    bool mtflag = false;
    TAcadPoint pt11{};  // the second point of an MTEXT row (its direction)
};

// The row the arguments describe; the view centre is the drawing origin.
TTextBlk RowOf(const TextArgs& a) {
    TTextBlk row;
    row.pt10 = a.a10;
    // The same row field holds an alignment point for one-line text and a direction for MTEXT, so
    // the flag decides which argument fills it.
    row.pt11 = a.mtflag ? a.pt11 : a.a11;
    row.code72 = a.code72;
    row.code73 = a.code73;
    row.code40 = a.code40;
    row.code41 = a.code41;
    row.code50 = a.code50;
    row.code71 = a.code71;
    row.mtflag = a.mtflag;
    return row;
}

std::vector<std::string> Draw(const TextArgs& a, RecordingCanvas& canvas) {
    // The text, scale and spacing are not part of the row and are passed beside it.
    DrawTextItem({canvas, kCentre, {}, a.s}, RowOf(a), {a.text, 0x00FFFF, a.spacing});
    // Filtering keeps colour and brush calls out of the expected lists. The log grows over the
    // life of the canvas, so drawing twice on one canvas also returns the first draw's calls.
    return canvas.Log({"Font", "TextOut"});
}

// A fresh canvas for each call keeps the cases independent of one another and of their order.
std::vector<std::string> Draw(const TextArgs& a) {
    RecordingCanvas canvas;
    return Draw(a, canvas);
}

// Font entries read face, height, width and angle in tenths of a degree; text entries read x, y
// and the string. The last font has height 13 because that is the canvas's default, not because of
// the row.
struct TextCase {
    std::string name;
    TextArgs args;
    std::vector<std::string> ops;  // the created font, the text, the font given back
};

class DrawTextItemTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(DrawTextItemTest, FontAndCorner) {
    EXPECT_EQ(Draw(GetParam().args), GetParam().ops);
}

// Starts from the defaults and applies one change, so a case names only the fields that matter to
// it.
TextArgs With(auto change) {
    TextArgs a;
    change(a);
    return a;
}

// u = 1300 (hundredths of a pixel); "abc" is 15 pixels wide.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawTextItemTest,
    ::testing::Values(
        // Top edge 0.855 u above the insertion point: (10, 20 + 11.115).
        // TextArgs{}, not {}: GCC 12 at -O3 takes the bare braces' string for uninitialised.
        TextCase{"LeftBaselineAtInsertion",
                 TextArgs{},
                 {"Font Test 13 5 0", "TextOut 110 19 abc", "Font Test 13 0 0"}},
        // Anchored at the alignment point, moved left by half the width (7.5 rounds to 8).
        TextCase{"CentredOnAlignmentPoint",
                 With([](TextArgs& a) { a.code72 = 1; }),
                 {"Font Test 13 5 0", "TextOut 62 49 abc", "Font Test 13 0 0"}},
        TextCase{"RightAligned",
                 With([](TextArgs& a) { a.code72 = 2; }),
                 {"Font Test 13 5 0", "TextOut 55 49 abc", "Font Test 13 0 0"}},
        // Middle: u / 2 - 0.03 u = 6.11 pixels, not the baseline offset.
        TextCase{"MiddleJustification",
                 With([](TextArgs& a) { a.code72 = 4; }),
                 {"Font Test 13 5 0", "TextOut 62 54 abc", "Font Test 13 0 0"}},
        TextCase{"AlignedStartsAtInsertion",
                 With([](TextArgs& a) { a.code72 = 3; }),
                 {"Font Test 13 5 0", "TextOut 110 19 abc", "Font Test 13 0 0"}},
        TextCase{"TopLeft",
                 With([](TextArgs& a) { a.code73 = 3; }),
                 {"Font Test 13 5 0", "TextOut 70 59 abc", "Font Test 13 0 0"}},
        TextCase{"MiddleLeft",
                 With([](TextArgs& a) { a.code73 = 2; }),
                 {"Font Test 13 5 0", "TextOut 70 54 abc", "Font Test 13 0 0"}},
        TextCase{"BottomLeft",
                 With([](TextArgs& a) { a.code73 = 1; }),
                 {"Font Test 13 5 0", "TextOut 70 47 abc", "Font Test 13 0 0"}},
        TextCase{"BaselineRight",
                 With([](TextArgs& a) {
                     // Each code governs one axis: 72 moves the text left by its full width, 70 -
                     // 15 = 55, and 73 gives the same y of 47 as in BottomLeft.
                     a.code72 = 2;
                     a.code73 = 1;
                 }),
                 {"Font Test 13 5 0", "TextOut 55 47 abc", "Font Test 13 0 0"}},
        // The offset turns with the text: 11.115 pixels to the left.
        TextCase{"RotatedNinety",
                 With([](TextArgs& a) { a.code50 = 90; }),
                 {"Font Test 13 5 900", "TextOut 99 30 abc", "Font Test 13 0 0"}},
        TextCase{"EscapementInTenths",
                 With([](TextArgs& a) {
                     // 12.34 degrees is 123.4 tenths, rounded to 123. The 11.115 pixel offset
                     // turns too: about 2.4 left and 10.9 up from (100, 50) gives (98, 39).
                     a.code50 = 12.34;
                     a.a10 = {};
                 }),
                 {"Font Test 13 5 123", "TextOut 98 39 abc", "Font Test 13 0 0"}},
        TextCase{"WidthFactor",
                 With([](TextArgs& a) { a.code41 = 2; }),
                 {"Font Test 13 10 0", "TextOut 110 19 abc", "Font Test 13 0 0"}},
        // m = 2.5 / 2 * 1.3 = 1.625: two pixels, drawn.
        TextCase{"TwoPixelsHigh",
                 With([](TextArgs& a) {
                     // The corner follows the rounded height: 10 + 0.855 * 2 = 11.71 pixels above
                     // the centre gives y 38, where 1.625 would give 39.
                     a.code40 = 2.5;
                     a.s = 2;
                 }),
                 {"Font Test 2 1 0", "TextOut 105 38 abc", "Font Test 13 0 0"}},
        // m = 1.3: one pixel, too small.
        TextCase{"OnePixelHighIsSkipped",
                 With([](TextArgs& a) {
                     // Nothing is logged, not even a font change, so the size check comes before
                     // the font is selected.
                     a.code40 = 2.5;
                     a.s = 2.5;
                 }),
                 {}},
        // Fitted: [30 * 0.8 / 3] = 8 for three single-byte letters ...
        TextCase{"FittedSingleByte",
                 With([](TextArgs& a) {
                     // The width comes from the distance between the two points, 30 pixels here,
                     // and the text starts at the first one.
                     a.code72 = 5;
                     a.a10 = {};
                     a.a11 = {30, 0, 0};
                 }),
                 {"Font Test 13 8 0", "TextOut 100 39 abc", "Font Test 13 0 0"}},
        // ... and [30 * 0.8 / 4] = 6 for two double-byte characters.
        TextCase{"FittedDoubleByte",
                 With([](TextArgs& a) {
                     // The divisor is the code page byte count, 4, not the two characters or the
                     // six UTF-8 bytes.
                     a.text = "日本";
                     a.code72 = 5;
                     a.a10 = {};
                     a.a11 = {30, 0, 0};
                 }),
                 {"Font Test 13 6 0", "TextOut 100 39 日本", "Font Test 13 0 0"}},
        // MTEXT: direction from pt11, code50 unused, width [13 * 0.51 * 0.8 * 0.75] = 4.
        TextCase{"MTextUpward",
                 With([](TextArgs& a) {
                     a.mtflag = true;
                     a.pt11 = {0, 1, 0};
                     a.a10 = {};
                 }),
                 {"Font Test 13 4 900", "TextOut 99 50 abc", "Font Test 13 0 0"}},
        TextCase{"MTextWithoutDirectionIgnoresRotation",
                 With([](TextArgs& a) {
                     // A zero direction vector gives angle 0, even though code50 asks for 45
                     // degrees.
                     a.mtflag = true;
                     a.code50 = 45;
                     a.a10 = {};
                 }),
                 {"Font Test 13 4 0", "TextOut 100 49 abc", "Font Test 13 0 0"}},
        // Three lines, middle centre: L = 17; the anchor moves up by L and the
        // second line hangs at the insertion point.
        TextCase{"MTextThreeLinesMiddleCentre",
                 With([](TextArgs& a) {
                     // Each line is centred by its own width: two characters of 4 pixels, half of
                     // 8, so x is 100 - 4 = 96. The second line's top is 6.11 pixels above y 50,
                     // giving 44, and its neighbours are 17 away.
                     a.mtflag = true;
                     a.text = "ab\\Pcd\\Pef";
                     a.code71 = 5;
                     a.a10 = {};
                 }),
                 {"Font Test 13 4 0", "TextOut 96 27 ab", "TextOut 96 44 cd", "TextOut 96 61 ef",
                  "Font Test 13 0 0"}},
        TextCase{"MTextTwoLinesBottomLeft",
                 With([](TextArgs& a) {
                     // The whole block sits above the insertion point at y 50, with the two tops
                     // 17 pixels apart.
                     a.mtflag = true;
                     a.text = "ab\\Pcd";
                     a.code71 = 7;
                     a.a10 = {};
                 }),
                 {"Font Test 13 4 0", "TextOut 100 5 ab", "TextOut 100 22 cd", "Font Test 13 0 0"}},
        TextCase{"MTextRightAlignedWithCodes",
                 With([](TextArgs& a) {
                     // Braces and the font code are removed before measuring: three characters of
                     // 4 pixels give 100 - 12 = 88.
                     a.mtflag = true;
                     a.text = "{\\fArial|b0;abc}";
                     a.code71 = 3;
                     a.a10 = {};
                 }),
                 {"Font Test 13 4 0", "TextOut 88 49 abc", "Font Test 13 0 0"}},
        TextCase{"MTextWithoutLines",
                 With([](TextArgs& a) {
                     // Empty text still selects and restores the font; only the text calls are
                     // absent.
                     a.mtflag = true;
                     a.text = "";
                 }),
                 {"Font Test 13 4 0", "Font Test 13 0 0"}}),
    [](const auto& info) { return info.param.name; });

// Two draws on one canvas leave a single entry for each setting, because the second finds the
// values already in place. The last check confirms that the default font is back.
TEST(DrawTextItem, SetsColourOnlyWhenDifferentAndTheBrushClear) {
    RecordingCanvas canvas;
    Draw(TextArgs{}, canvas);
    Draw(TextArgs{}, canvas);
    EXPECT_THAT(canvas.Log({"FontColor", "BrushStyle"}),
                ElementsAre("FontColor 65535", "BrushStyle 1"));
    EXPECT_EQ(canvas.Font(), TFontDescription{"Test"});
}

TEST(DrawTextItem, KeepsTheCanvasFace) {
    RecordingCanvas canvas;
    // This call is itself logged, so the log is cleared before drawing; the font stays selected.
    canvas.SetFont({"IPAGothic", 20, 0, 0});
    canvas.Clear();
    EXPECT_THAT(Draw(TextArgs{}, canvas), ElementsAre("Font IPAGothic 13 5 0", "TextOut 110 19 abc",
                                                      "Font IPAGothic 20 0 0"));
}

TEST(DrawTextItem, FarTextSaturatesInsteadOfOverflowing) {
    TextArgs a;
    // 1e300 / 1e-300 is 1e600, beyond the range of a double. The height stays ordinary, 1e-299 /
    // 1e-300 * 1.3 = 13, so the text is not skipped. The offset is clamped before the centre's 100
    // is added, hence 100 + kPixelLimit.
    a.a10 = {1e300L, 0, 0};
    a.s = 1e-300;
    a.code40 = 1e-299;
    EXPECT_THAT(Draw(a), ElementsAre("Font Test 13 5 0",
                                     "TextOut " + std::to_string(100 + kPixelLimit) + " 39 abc",
                                     "Font Test 13 0 0"));
}

}  // namespace
}  // namespace selvane
