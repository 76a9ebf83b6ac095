/*
 * Checks how the polyline explosion turns polylines and their vertex runs into line and arc rows.
 * AddPolyline fills a polyline table and its vertex table, linking them through ihand; Explode
 * then runs the pass for the block or the model tables, and Lines and Arcs read the rows back from
 * the same model. All settings on a polyline must be made before Explode. Tests on BothSets run
 * once per set, while FlatBulge and Meshes take the set from their case because the two passes
 * differ there.
 */
#include "normalise/polylines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "builders.h"

namespace selvane {
namespace {

using testing::Near2D;
using testing::P;

// A vertex's bulge shapes the segment that leaves it, not the one that arrives. It is the tangent
// of a quarter of the arc's sweep: 0 is straight, 1 a half circle, and a negative value turns
// clockwise.
struct V {
    long double x, y;
    double bulge = 0;
};

// The sets expect different results in three places: block rows carry no extrusion, block arcs of
// one degree or less stay arcs, and block meshes produce nothing.
enum class Set { Block, Model };

// One polyline with its vertex run appended to the tables of the set.
TLwpBlk& AddPolyline(DrawingModel& m, Set set, const std::vector<V>& vertices, int16 code70 = 0,
                     TAcadPoint extrusion = kDefaultExtrusion) {
    auto& polylines = set == Set::Block ? m.BlockLwPolylines : m.ModelLwPolylines;
    auto& table = set == Set::Block ? m.BlockLwVertices : m.ModelLwVertices;
    // This reference points into the vector, so the next AddPolyline on the same set may
    // invalidate it. Finish changing the returned polyline before adding another.
    TLwpBlk& pl = polylines.emplace_back();
    pl.bname = set == Set::Block ? "B" : "";
    pl.layer = "PL";
    pl.ltype = "HIDDEN";
    pl.color = 5;
    pl.code67 = 0;
    pl.code70 = code70;
    pl.code210 = extrusion;
    // The handle is the polyline's index, 0 for the first and 1 for the second, and every vertex
    // below gets a copy. Changing ihand afterwards cuts the polyline off from its vertices.
    pl.ihand = static_cast<int32>(polylines.size() - 1);
    for (const V& v : vertices)
        table.push_back({.code10 = P(v.x, v.y), .code42 = v.bulge, .ihand = pl.ihand});
    return pl;
}

void Explode(DrawingModel& m, Set set) {
    if (set == Set::Block) {
        ExplodeBlockPolylines(m);
    } else {
        ExplodeModelPolylines(m);
    }
}

const std::vector<TAcadLineBlk>& Lines(const DrawingModel& m, Set set) {
    return set == Set::Block ? m.BlockLines : m.ModelLines;
}
const std::vector<TArcBlk>& Arcs(const DrawingModel& m, Set set) {
    return set == Set::Block ? m.BlockArcs : m.ModelArcs;
}

struct Segment {
    long double x1, y1, x2, y2;
};

void ExpectLines(const std::vector<TAcadLineBlk>& lines, const std::vector<Segment>& expected) {
    // A size mismatch ends this helper before lines[i] could run past the table, but it does not
    // end the calling test.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_THAT(lines[i].st, Near2D(P(expected[i].x1, expected[i].y1), 1e-12));
        EXPECT_THAT(lines[i].ed, Near2D(P(expected[i].x2, expected[i].y2), 1e-12));
    }
}

class BothSets : public ::testing::TestWithParam<Set> {};
INSTANTIATE_TEST_SUITE_P(Polylines, BothSets, ::testing::Values(Set::Block, Set::Model),
                         [](const auto& info) {
                             return std::string(info.param == Set::Block ? "Block" : "Model");
                         });

TEST_P(BothSets, OpenAndClosedStraightPolylines) {
    DrawingModel m;
    AddPolyline(m, GetParam(), {{0, 0}, {4, 0}, {4, 3}});
    AddPolyline(m, GetParam(), {{0, 0}, {4, 0}, {4, 3}}, 1);
    Explode(m, GetParam());
    // Three vertices give two segments when open and three when closed. The fifth row is the
    // closing one, from (4, 3) back to (0, 0).
    ExpectLines(Lines(m, GetParam()),
                {{0, 0, 4, 0}, {4, 0, 4, 3}, {0, 0, 4, 0}, {4, 0, 4, 3}, {4, 3, 0, 0}});
    EXPECT_TRUE(Arcs(m, GetParam()).empty());
}

TEST_P(BothSets, ProducedRowsCarryThePolylineFields) {
    DrawingModel m;
    // The middle vertex's bulge of 1 makes (4, 0) to (8, 0) a half circle after the straight (0,
    // 0) to (4, 0), so one polyline yields a row of each kind.
    TLwpBlk& pl = AddPolyline(m, GetParam(), {{0, 0, 0}, {4, 0, 1}, {8, 0}}, 0, P(0, 0, -1));
    pl.code67 = 1;
    Explode(m, GetParam());
    ASSERT_EQ(Lines(m, GetParam()).size(), 1u);
    ASSERT_EQ(Arcs(m, GetParam()).size(), 1u);
    const TAcadLineBlk& line = Lines(m, GetParam())[0];
    const TArcBlk& arc = Arcs(m, GetParam())[0];
    const std::string bname = GetParam() == Set::Block ? "B" : "";
    // Only model rows carry the extrusion: block rows reach the model through
    // the block expansion, which sets its own.
    const TAcadPoint extrusion = GetParam() == Set::Block ? P(0, 0, 0) : P(0, 0, -1);
    for (auto* row : {&line.bname, &arc.bname}) EXPECT_EQ(*row, bname);
    EXPECT_EQ(line.layer, "PL");
    EXPECT_EQ(arc.layer, "PL");
    EXPECT_EQ(line.ltype, "HIDDEN");
    EXPECT_EQ(arc.ltype, "HIDDEN");
    EXPECT_EQ(line.color, 5);
    EXPECT_EQ(arc.color, 5);
    EXPECT_EQ(line.code67, 1);
    EXPECT_EQ(arc.code67, 1);
    EXPECT_EQ(line.code210, extrusion);
    EXPECT_EQ(arc.code210, extrusion);
    EXPECT_EQ(line.code60, 0);
    // The pen colour stays 0 although color is 5: exploding copies the colour number without
    // resolving it to a pen.
    EXPECT_EQ(line.PenColor, 0u);
    EXPECT_EQ(arc.layindex, 0);
}

TEST_P(BothSets, ClosingSegmentTakesTheLastVertexBulge) {
    DrawingModel m;
    // With bulge 1 the closing chord from (2, 2) to (0, 0) is a diameter. Its length is 2√2, so
    // the radius is √2 and the centre is the midpoint (1, 1).
    AddPolyline(m, GetParam(), {{0, 0}, {2, 0}, {2, 2, 1}}, 1);
    Explode(m, GetParam());
    ExpectLines(Lines(m, GetParam()), {{0, 0, 2, 0}, {2, 0, 2, 2}});
    ASSERT_EQ(Arcs(m, GetParam()).size(), 1u);
    const TArcBlk& arc = Arcs(m, GetParam())[0];
    // Half circle from (2, 2) counter-clockwise back to (0, 0).
    EXPECT_THAT(arc.center, Near2D(P(1, 1), 1e-12));
    EXPECT_NEAR(arc.hankei, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(arc.st, 45, 1e-9);
    EXPECT_NEAR(arc.ed, 225, 1e-9);
}

TEST_P(BothSets, SkippedAndUnmatchedPolylinesLeaveTheOthersTheirVertices) {
    DrawingModel m;
    AddPolyline(m, GetParam(), {{0, 0}, {1, 0}});
    AddPolyline(m, GetParam(), {{5, 5}, {6, 5}}).code60 = 1;
    // The handle is replaced after the call, and no vertices were added. The next polyline still
    // gets handle 3 from its index, and must find its run although this lookup failed.
    AddPolyline(m, GetParam(), {}).ihand = 99;  // matches no vertex
    AddPolyline(m, GetParam(), {{7, 7}, {8, 7}});
    Explode(m, GetParam());
    ExpectLines(Lines(m, GetParam()), {{0, 0, 1, 0}, {7, 7, 8, 7}});
}

TEST_P(BothSets, VertexRunsOutOfOrderAreStillFound) {
    // The run of polyline 0 follows the run of polyline 1; each polyline
    // still finds its own vertices searching from the scan position.
    DrawingModel m;
    auto& polylines = GetParam() == Set::Block ? m.BlockLwPolylines : m.ModelLwPolylines;
    auto& vertices = GetParam() == Set::Block ? m.BlockLwVertices : m.ModelLwVertices;
    AddPolyline(m, GetParam(), {{9, 9}, {9, 8}});
    AddPolyline(m, GetParam(), {{1, 1}, {1, 2}});
    // The table order changes from 0, 0, 1, 1 to 1, 1, 0, 0. A search that only moved forward
    // after polyline 0's run at index 2 would miss polyline 1's run at index 0. Output still
    // follows polyline order.
    std::rotate(vertices.begin(), vertices.begin() + 2, vertices.end());
    ASSERT_EQ(polylines.size(), 2u);
    Explode(m, GetParam());
    ExpectLines(Lines(m, GetParam()), {{9, 9, 9, 8}, {1, 1, 1, 2}});
}

TEST_P(BothSets, SingleVertexGivesNothingOpenAndOneZeroLengthSegmentClosed) {
    DrawingModel m;
    AddPolyline(m, GetParam(), {{3, 4}});
    AddPolyline(m, GetParam(), {{3, 4}}, 1);
    AddPolyline(m, GetParam(), {{5, 6, 0.5}}, 1);
    Explode(m, GetParam());
    // A bulge between coincident points: an arc of radius 0 (block set) or a
    // zero-length chord (model set); never dropped.
    if (GetParam() == Set::Block) {
        ExpectLines(m.BlockLines, {{3, 4, 3, 4}});
        ASSERT_EQ(m.BlockArcs.size(), 1u);
        EXPECT_EQ(m.BlockArcs[0].hankei, 0);
    } else {
        ExpectLines(m.ModelLines, {{3, 4, 3, 4}, {5, 6, 5, 6}});
        EXPECT_TRUE(m.ModelArcs.empty());
    }
}

TEST_P(BothSets, RowsFollowExistingRowsAndTablesEndWithoutSpare) {
    DrawingModel m;
    // These refer to the vectors, not to their elements, so they stay valid when exploding makes
    // the tables grow.
    auto& lines = GetParam() == Set::Block ? m.BlockLines : m.ModelLines;
    auto& arcs = GetParam() == Set::Block ? m.BlockArcs : m.ModelArcs;
    lines.push_back(testing::Line("", P(-1, -1), P(-2, -2)));
    arcs.push_back(testing::Arc("", P(0, 0), 1, 0, 90));
    AddPolyline(m, GetParam(), {{0, 0, 1}, {2, 0}, {2, 2}});
    Explode(m, GetParam());
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_EQ(lines[0].st.x, -1);
    EXPECT_EQ(arcs[0].ed, 90);
    EXPECT_EQ(lines.capacity(), lines.size());
    EXPECT_EQ(arcs.capacity(), arcs.size());
}

struct FlatBulgeCase {
    const char* name;
    Set set;
    double bulge;
    bool arc;
};

class FlatBulge : public ::testing::TestWithParam<FlatBulgeCase> {};

TEST_P(FlatBulge, ModelChordsArcsOfAtMostOneDegree) {
    const FlatBulgeCase& c = GetParam();
    DrawingModel m;
    AddPolyline(m, c.set, {{0, 0, c.bulge}, {10, 0}});
    Explode(m, c.set);
    EXPECT_EQ(Arcs(m, c.set).size(), c.arc ? 1u : 0u);
    EXPECT_EQ(Lines(m, c.set).size(), c.arc ? 0u : 1u);
    if (c.arc) {
        // Adding 360 before the remainder keeps the sweep positive when an arc passes 0 degrees:
        // 350 to 10 gives 20. Arcs are stored counter-clockwise, so a negative bulge must give the
        // same positive sweep as its absolute value.
        const double sweep = std::fmod(Arcs(m, c.set)[0].ed - Arcs(m, c.set)[0].st + 360, 360);
        EXPECT_NEAR(sweep, 4 * std::atan(std::fabs(c.bulge)) * 180 / M_PI, 1e-9);
    } else {
        // The chord runs from the arc's start angle to its end angle: for a
        // negative bulge from the end vertex back to the start vertex.
        const TAcadLineBlk& chord = Lines(m, c.set)[0];
        const long double from = c.bulge > 0 ? 0 : 10;
        EXPECT_THAT(chord.st, Near2D(P(from, 0), 1e-9));
        EXPECT_THAT(chord.ed, Near2D(P(10 - from, 0), 1e-9));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Polylines, FlatBulge,
    ::testing::Values(FlatBulgeCase{"ModelBulge0004IsChord", Set::Model, 0.004, false},
                      FlatBulgeCase{"ModelNegativeBulge0004IsReversedChord", Set::Model, -0.004,
                                    false},
                      FlatBulgeCase{"ModelBulge001IsArc", Set::Model, 0.01, true},
                      FlatBulgeCase{"ModelNegativeBulge001IsArc", Set::Model, -0.01, true},
                      FlatBulgeCase{"BlockBulge0004IsArc", Set::Block, 0.004, true},
                      FlatBulgeCase{"BlockBulge001IsArc", Set::Block, 0.01, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct MeshCase {
    const char* name;
    Set set;
    int16 code70;
    // The direction of each pair matters too, since the start and end of every line are compared
    // separately.
    std::vector<std::pair<int, int>> edges;  // vertex index pairs, in order
};

class Meshes : public ::testing::TestWithParam<MeshCase> {};

TEST_P(Meshes, ColumnLinesOnlyInOrder) {
    const MeshCase& c = GetParam();
    DrawingModel m;
    // Vertex i at (i, i * i) so that every vertex is distinct.
    std::vector<V> vertices;
    for (int i = 0; i < 6; ++i) vertices.push_back({static_cast<long double>(i), 1.0L * i * i});
    TLwpBlk& pl = AddPolyline(m, c.set, vertices, c.code70);
    // Three rows of two vertices, stored row by row, put vertex (m, n) at index 2m + n. Column 0
    // is therefore 0, 2, 4 and column 1 is 1, 3, 5; closing in M adds 4 to 0 and 5 to 1, each at
    // the end of its own column.
    pl.code71 = 3;
    pl.code72 = 2;
    Explode(m, c.set);
    std::vector<Segment> expected;
    for (auto [a, b] : c.edges) {
        expected.push_back({vertices[a].x, vertices[a].y, vertices[b].x, vertices[b].y});
    }
    ExpectLines(Lines(m, c.set), expected);
    EXPECT_TRUE(Arcs(m, c.set).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Polylines, Meshes,
    ::testing::Values(
        MeshCase{"OpenMesh", Set::Model, 16, {{0, 2}, {2, 4}, {1, 3}, {3, 5}}},
        MeshCase{"ClosedInM", Set::Model, 16 | 1, {{0, 2}, {2, 4}, {4, 0}, {1, 3}, {3, 5}, {5, 1}}},
        // The N direction is never drawn, closed or not.
        MeshCase{"ClosedInN", Set::Model, 16 | 32, {{0, 2}, {2, 4}, {1, 3}, {3, 5}}},
        MeshCase{"PolyfaceGivesNothing", Set::Model, 64, {}},
        MeshCase{"BlockMeshGivesNothing", Set::Block, 16 | 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Polylines, MeshWithMissingVerticesSkipsThem) {
    // M = 3, N = 2 but only five vertices: column 1 has no third row.
    DrawingModel m;
    TLwpBlk& pl = AddPolyline(m, Set::Model, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}, 16 | 1);
    pl.code71 = 3;
    pl.code72 = 2;
    ExplodeModelPolylines(m);
    // Column 1 closes from the last vertex it has, (1, 1), back to (1, 0), rather than losing its
    // closing line along with the absent vertex 5.
    ExpectLines(m.ModelLines,
                {{0, 0, 0, 1}, {0, 1, 0, 2}, {0, 2, 0, 0}, {1, 0, 1, 1}, {1, 1, 1, 0}});
}

TEST(Polylines, EmptyPolylineTableLeavesTablesAlone) {
    DrawingModel m;
    m.ModelLines.reserve(10);
    m.ModelLines.push_back(testing::Line("", P(0, 0), P(1, 1)));
    // With no polylines to explode, the pass must neither clear nor extend the rows already there.
    ExplodeModelPolylines(m);
    EXPECT_EQ(m.ModelLines.size(), 1u);
}

}  // namespace
}  // namespace selvane
