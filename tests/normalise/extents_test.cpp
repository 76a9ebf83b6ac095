/*
 * Checks the bounding boxes of single primitives and the way ComputeExtents joins them into
 * ModelExtents. The first half calls the box functions directly and compares the corners, while
 * the second half fills a model with layers and rows and lets ComputeExtents decide which rows
 * count. Hidden rows and unreadable coordinates must leave no trace, and texts are a fallback for
 * drawings without other primitives.
 */
#include "normalise/extents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "builders.h"
#include "geometry/geometry.h"

namespace selvane {
namespace {

using testing::Layer;
using testing::P;

// The z values must be exactly 0 even when the input has a height, because the boxes are flat. A
// tol of 0 demands exact x and y as well.
void ExpectBox(const TBox& box, double x0, double y0, double x1, double y1, double tol) {
    EXPECT_NEAR(static_cast<double>(box.min.x), x0, tol);
    EXPECT_NEAR(static_cast<double>(box.min.y), y0, tol);
    EXPECT_NEAR(static_cast<double>(box.max.x), x1, tol);
    EXPECT_NEAR(static_cast<double>(box.max.y), y1, tol);
    EXPECT_EQ(box.min.z, 0);
    EXPECT_EQ(box.max.z, 0);
}

struct ArcBoxCase {
    const char* name;
    double st, ed;  // degrees
    double x0, y0, x1, y1;
    double tol;
};

class ArcBoxes : public ::testing::TestWithParam<ArcBoxCase> {};

TEST_P(ArcBoxes, QuarterAnglesWidenTheEndPointBox) {
    const ArcBoxCase& c = GetParam();
    // ArcBox takes radians. The double nearest to a quarter turn is not exactly pi/2, yet the
    // "Quarter" case with tol 0 expects clean zeros and ones.
    const TBox box = ArcBox(P(0, 0), 1, static_cast<double>(c.st * kDegToRad),
                            static_cast<double>(c.ed * kDegToRad));
    ExpectBox(box, c.x0, c.y0, c.x1, c.y1, c.tol);
}

// The box starts from the two end points and grows to the circle's edge at each quarter angle
// inside the sweep. From 10 to 100 degrees only 90 is passed, so max y is 1 while the other sides
// come from the end points. With an end below the start, as in 350 to 10, the sweep runs through 0
// and max x becomes 1.
INSTANTIATE_TEST_SUITE_P(Extents, ArcBoxes,
                         ::testing::Values(
                             // Both end points exact on the axes.
                             ArcBoxCase{"Quarter", 0, 90, 0, 0, 1, 1, 0},
                             ArcBoxCase{"TenToHundred", 10, 100, -0.17364817766693,
                                        0.17364817766693, 0.98480775301221, 1, 1e-12},
                             ArcBoxCase{"ThroughZero", 350, 10, 0.98480775301221, -0.17364817766693,
                                        1, 0.17364817766693, 1e-12},
                             // Angles are judged as stored: 380 degrees does not reach x = 1.
                             ArcBoxCase{"NotReduced", 30, 380, -1, -1, 0.93969262078591, 1, 1e-12},
                             ArcBoxCase{"StartEqualsEndIsFullCircle", 45, 45, -1, -1, 1, 1, 0},
                             ArcBoxCase{"LowerHalf", 180, 360, -1, -1, 1, 0, 1e-15}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Boxes, SegmentAndCircle) {
    // The end points are not the box corners: each side takes the smaller or larger coordinate of
    // the two.
    ExpectBox(SegmentBox(P(10, 0, 4), P(0, 5, 9)), 0, 0, 10, 5, 0);
    ExpectBox(CircleBox(P(5, 5, 3), 2), 3, 3, 7, 7, 0);
}

// Several fields change meaning with mtext. Plain text aligns by code72 and code73 on pt11; MTEXT
// uses code71 as attachment point, code41 as reference width and pt11 as direction.
struct TextBoxCase {
    const char* name;
    bool mtext;
    std::string str;
    double height;
    double code41;
    double code50;
    int16 code72;
    int16 code73;
    int16 code71;
    TAcadPoint pt11;
    double x0, y0, x1, y1;
};

class TextBoxes : public ::testing::TestWithParam<TextBoxCase> {};

TEST_P(TextBoxes, Estimate) {
    const TextBoxCase& c = GetParam();
    TTextBlk row = testing::Text("", P(0, 0), c.height, c.str);
    row.mtflag = c.mtext;
    row.code41 = c.code41;
    row.code50 = c.code50;
    row.code72 = c.code72;
    row.code73 = c.code73;
    row.code71 = c.code71;
    row.pt11 = c.pt11;
    ExpectBox(TextBox(row), c.x0, c.y0, c.x1, c.y1, 1e-4);
}

// MTEXT boxes are code41 wide and 1.86 times the height per line. "one\\Ptwo" holds a paragraph
// break, so two lines of 2.5 give 9.3, hanging down from the top left attachment. Attachment 9 is
// bottom right, so its box extends left and up. In the turned case the box of 6 by 3.72 below the
// origin becomes 3.72 wide and 6 high, as code50 prevails over the direction in pt11.
INSTANTIATE_TEST_SUITE_P(
    Extents, TextBoxes,
    ::testing::Values(
        // w = 2.5 * 0.855 * 3 = 6.4125; the cap offset 2.1375 is added twice.
        TextBoxCase{"Text", false, "abc", 2.5, 1, 0, 0, 0, 0, P(0, 0), 0, 0, 8.1803, 4.275},
        // Width counts UTF-16 units: three Japanese characters are three.
        TextBoxCase{"TextJapanese", false, "\xE5\x9B\xB3\xE9\x9D\xA2\xE5\x90\x8D", 2.5, 1, 0, 0, 0,
                    0, P(0, 0), 0, 0, 8.1803, 4.275},
        // Centred on the alignment point (pt11): hx = -w/2, vy = H/2 - 0.03H.
        TextBoxCase{"MiddleAligned", false, "ab", 2, 1, 0, 4, 0, 0, P(10, 10), 6.58, 10, 11.4142,
                    11.88},
        TextBoxCase{"Mtext", true, "one\\Ptwo", 2.5, 10, 0, 0, 0, 1, P(1, 0), 0, -9.3, 10, 0},
        TextBoxCase{"MtextBottomRight", true, "one", 2, 6, 0, 0, 0, 9, P(1, 0), -6, 0, 0, 3.72},
        TextBoxCase{"MtextTurned90", true, "one", 2, 6, 90, 0, 0, 1, P(1, 0), 0, 0, 3.72, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComputeExtents, NothingVisibleIsAllZero) {
    DrawingModel m;
    m.LayerTable = {Layer("0", 7), Layer("OFF", -1, false)};
    m.ModelLines = {testing::Line("", P(5, 5), P(6, 6), "OFF")};
    // A stale value that must be overwritten even though no row counts.
    m.ModelExtents.max.x = 99;
    ComputeExtents(m);
    EXPECT_EQ(m.ModelExtents.min, P(0, 0, 0));
    EXPECT_EQ(m.ModelExtents.max, P(0, 0, 0));
}

TEST(ComputeExtents, TextsCountOnlyWithoutOtherPrimitives) {
    DrawingModel m;
    m.LayerTable = {Layer("0", 7)};
    // Would pull the minimum down to about -100 if texts counted beside the line.
    m.ModelTexts = {testing::Text("", P(-100, -100), 2.5, "far away")};
    m.ModelLines = {testing::Line("", P(0, 0), P(10, 5), "0")};
    ComputeExtents(m);
    EXPECT_EQ(m.ModelExtents.min, P(0, 0, 0));
    EXPECT_EQ(m.ModelExtents.max, P(10, 5, 0));
    m.ModelLines.clear();
    m.ModelTexts = {testing::Text("", P(0, 0), 2.5, "abc")};
    ComputeExtents(m);
    EXPECT_NEAR(static_cast<double>(m.ModelExtents.max.x), 8.1803, 1e-4);
    EXPECT_NEAR(static_cast<double>(m.ModelExtents.max.y), 4.275, 1e-12);
}

// Each row meant to be left out would widen the box visibly: to -50, 80, 500 or 70. What remains
// is the arc from (0, 0) to (1, 1) and the circle from (3, 3) to (7, 7).
TEST(ComputeExtents, HiddenRowsAreLeftOut) {
    DrawingModel m;
    m.LayerTable = {Layer("0", 7), Layer("OFF", 3, false), Layer("off", 3)};
    TAcadLineBlk invisible = testing::Line("", P(-50, 0), P(0, 0), "0");
    invisible.code60 = 1;
    TAcadLineBlk paper = testing::Line("", P(0, 0), P(0, 80), "0");
    // In DXF a code67 of 1 marks paper space; the -1 below is the mark that tessellation leaves on
    // a replaced curve.
    paper.code67 = 1;
    TCircleBlk retired = testing::Circle("", P(0, 0), 500, "0");
    retired.code67 = -1;
    m.ModelLines = {invisible, paper, testing::Line("", P(0, 0), P(70, 0), "OFF"),
                    testing::Line("", P(1, 1), P(2, 3), "off"),  // layer names are exact
                    testing::Line("", P(3, 1), P(4, 2), "NOT-IN-TABLE")};
    m.ModelCircles = {retired, testing::Circle("", P(5, 5), 2, "0")};
    m.ModelArcs = {testing::Arc("", P(0, 0), 1, 0, 90, "0")};
    ComputeExtents(m);
    EXPECT_EQ(m.ModelExtents.min, P(0, 0, 0));
    EXPECT_EQ(m.ModelExtents.max, P(7, 7, 0));
}

// One NaN discards the whole line, not just the bad end point: otherwise the readable end (1, 1)
// would become the minimum in place of (2, 2).
TEST(ComputeExtents, UnreadableNumbersDoNotSpoilTheExtents) {
    DrawingModel m;
    m.LayerTable = {Layer("0", 7)};
    m.ModelLines = {testing::Line("", P(NAN, 0), P(1, 1), "0"),
                    testing::Line("", P(2, 2), P(3, 4), "0")};
    ComputeExtents(m);
    EXPECT_EQ(m.ModelExtents.min, P(2, 2, 0));
    EXPECT_EQ(m.ModelExtents.max, P(3, 4, 0));
}

}  // namespace
}  // namespace selvane
