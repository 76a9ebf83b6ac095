/*
 * Checks the passes that turn faces, leaders, solids and splines into rows of ModelLines. Each
 * test fills one source table through a small builder, runs a single pass and hands the lines to
 * ExpectSegments, which compares them in order and exactly, so a changed edge order or direction
 * fails too. Rows with code60 set to 1 sit beside the visible faces, solids and splines and must
 * add nothing.
 */
#include "normalise/outlines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builders.h"

namespace selvane {
namespace {

using testing::P;

struct Seg {
    TAcadPoint st, ed;
};

// Rows before `from` were in the table before the pass and are not compared. The size is asserted
// first, so the loop cannot index past the end.
void ExpectSegments(const std::vector<TAcadLineBlk>& lines, std::size_t from,
                    const std::vector<Seg>& expected) {
    ASSERT_EQ(lines.size(), from + expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("segment " + std::to_string(i));
        EXPECT_EQ(lines[from + i].st, expected[i].st);
        EXPECT_EQ(lines[from + i].ed, expected[i].ed);
    }
}

TFaceBlk Face(std::vector<TAcadPoint> corners, int16 code70 = 0) {
    TFaceBlk face;
    face.layer = "F";
    face.ltype = "BYLAYER";
    face.color = 4;
    face.code67 = 1;
    face.code70 = code70;
    // The pass goes by count, not by the size of pt: three corners give three edges, four give
    // four.
    face.count = static_cast<int16>(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i) face.pt[i] = corners[i];
    return face;
}

TEST(ExplodeFaces, EveryEdgeClosingToTheFirstCorner) {
    DrawingModel m;
    // A row already present shows that the pass appends: 1 + 4 + 4 + 3 = 12 lines.
    m.ModelLines = {testing::Line("", P(-1, -1), P(-2, -2))};
    TFaceBlk hidden = Face({P(0, 0), P(1, 0), P(1, 1)});
    hidden.code60 = 1;
    m.ModelFaces = {Face({P(0, 0), P(1, 0), P(1, 1), P(0, 1)}),
                    Face({P(0, 0), P(1, 0), P(1, 1), P(1, 1)}, 15),  // all edges "invisible"
                    Face({P(5, 5), P(6, 5), P(6, 6)}), hidden};
    ExplodeFaces(m);
    ExpectSegments(m.ModelLines, 1,
                   {{P(0, 0), P(1, 0)},
                    {P(1, 0), P(1, 1)},
                    {P(1, 1), P(0, 1)},
                    {P(0, 1), P(0, 0)},
                    {P(0, 0), P(1, 0)},
                    {P(1, 0), P(1, 1)},
                    {P(1, 1), P(1, 1)},
                    {P(1, 1), P(0, 0)},
                    {P(5, 5), P(6, 5)},
                    {P(6, 5), P(6, 6)},
                    {P(6, 6), P(5, 5)}});
    EXPECT_EQ(m.ModelLines[1].layer, "F");
    EXPECT_EQ(m.ModelLines[1].color, 4);
    EXPECT_EQ(m.ModelLines[1].code67, 1);
    EXPECT_EQ(m.ModelLines[1].code210, P(0, 0, 0));
    EXPECT_EQ(m.ModelLines.capacity(), m.ModelLines.size());
}

// All three points are filled whatever `vertices` says, so a case with two vertices also proves
// that p3 is ignored.
TLeaderBlk Leader(int16 vertices, double tail) {
    TLeaderBlk leader;
    leader.bname = "";
    leader.layer = "LD";
    leader.ltype = "BYLAYER";
    leader.color = 1;
    leader.code76 = vertices;
    leader.code41 = tail;
    leader.p1 = P(0, 0);
    leader.p2 = P(10, 10);
    leader.p3 = P(20, 10);
    return leader;
}

struct LeaderCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    int16 vertices;
    double tail;
    std::vector<Seg> expected;
};

class Leaders : public ::testing::TestWithParam<LeaderCase> {};

TEST_P(Leaders, SegmentsAndTail) {
    DrawingModel m;
    m.ModelLeaders = {Leader(GetParam().vertices, GetParam().tail)};
    ExplodeLeaders(m);
    ExpectSegments(m.ModelLines, 0, GetParam().expected);
    // The one-vertex case leaves the table empty, so there is no row 0 to read.
    if (!m.ModelLines.empty()) {
        EXPECT_EQ(m.ModelLines[0].layer, "LD");
    }
}

// The tail runs along x from the last vertex used, and its sign gives the direction: 20 + 12.5 =
// 32.5 after three vertices, 10 - 4 = 6 after two.
INSTANTIATE_TEST_SUITE_P(
    Outlines, Leaders,
    ::testing::Values(
        LeaderCase{"OneVertexGivesNothing", 1, 5, {}},
        LeaderCase{"TwoVertices", 2, 0, {{P(0, 0), P(10, 10)}}},
        LeaderCase{
            "FiveVerticesOnlyTheFirstThree", 5, 0, {{P(0, 0), P(10, 10)}, {P(10, 10), P(20, 10)}}},
        LeaderCase{"TailToTheRight",
                   3,
                   12.5,
                   {{P(0, 0), P(10, 10)}, {P(10, 10), P(20, 10)}, {P(20, 10), P(32.5L, 10)}}},
        LeaderCase{"NegativeTailToTheLeft", 2, -4, {{P(0, 0), P(10, 10)}, {P(10, 10), P(6, 10)}}}),
    [](const auto& info) { return std::string(info.param.name); });

// p4 lies away from the other corners, so an edge drawn to it would show up as a wrong segment or
// a fourth one.
TEST(ExplodeSolids, TriangleOfTheFirstThreeCorners) {
    DrawingModel m;
    TSolidBlk solid;
    solid.bname = "";
    solid.layer = "S";
    solid.ltype = "BYLAYER";
    solid.color = 6;
    solid.p1 = P(0, 0);
    solid.p2 = P(10, 0);
    solid.p3 = P(0, 5);
    solid.p4 = P(10, 5);
    TSolidBlk hidden = solid;
    hidden.code60 = 1;
    m.ModelSolids = {solid, hidden};
    ExplodeSolids(m);
    ExpectSegments(m.ModelLines, 0, {{P(0, 0), P(10, 0)}, {P(10, 0), P(0, 5)}, {P(0, 5), P(0, 0)}});
    EXPECT_EQ(m.ModelLines[0].color, 6);
    EXPECT_EQ(m.ModelLines[0].layer, "S");
}

TSplineBlk Spline(int16 code70, std::vector<TAcadPoint> points) {
    TSplineBlk spline;
    spline.layer = "SP";
    spline.ltype = "BYLAYER";
    spline.color = 3;
    spline.code70 = code70;
    spline.code10Ary = std::move(points);
    // Eight knots fit a cubic with four control points (4 + 3 + 1). The one-point spline gets them
    // as well; the expected segments follow from the control points alone.
    spline.code40Ary = {0, 0, 0, 0, 1, 1, 1, 1};
    return spline;
}

TEST(ExplodeSplines, ControlPolygonOfPlanarSplinesOnly) {
    DrawingModel m;
    const std::vector<TAcadPoint> four = {P(0, 0), P(1, 2), P(3, 2), P(4, 0)};
    TSplineBlk hidden = Spline(8, four);
    hidden.code60 = 1;
    // Only the first row draws: four points give three segments. The second lacks bit 8, the third
    // has a single point and so no pair to join, and the last is hidden.
    m.ModelSplines = {Spline(8 | 1, four),  // closed: still no closing segment
                      Spline(0, four), Spline(8, {P(9, 9)}), hidden};
    ExplodeSplines(m);
    ExpectSegments(m.ModelLines, 0, {{P(0, 0), P(1, 2)}, {P(1, 2), P(3, 2)}, {P(3, 2), P(4, 0)}});
    EXPECT_EQ(m.ModelLines[0].layer, "SP");
}

}  // namespace
}  // namespace selvane
