#include "normalise/normalise.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builders.h"
#include "model/growth.h"
#include "model/layers.h"
#include "normalise/polylines.h"

namespace selvane {
namespace {

using testing::Layer;
using testing::Near2D;
using testing::P;

// One row of most kinds, arranged so that the order of the passes shows in
// the result.
DrawingModel Mixed() {
    DrawingModel m;
    m.LayerTable = {Layer("0", 7), Layer("L", 3)};
    m.ModelLines = {testing::Line("", P(0, 0), P(1, 0), "0", 1)};

    // A model polyline in a mirrored OCS: exploded first, then mapped.
    TLwpBlk pl;
    pl.layer = "L";
    pl.ltype = "BYLAYER";
    pl.color = 3;
    pl.code210 = P(0, 0, -1);
    m.ModelLwPolylines = {pl};
    m.ModelLwVertices = {{.code10 = P(1, 0), .ihand = 0}, {.code10 = P(2, 0), .ihand = 0}};

    // A block polyline: its line reaches the model through the reference.
    TLwpBlk bpl = pl;
    bpl.bname = "B";
    bpl.code210 = kDefaultExtrusion;
    m.BlockLwPolylines = {bpl};
    m.BlockLwVertices = {{.code10 = P(0, 0), .ihand = 0}, {.code10 = P(0, 1), .ihand = 0}};

    // An extruded arc: chained and mapped, the row retired.
    TArcBlk arc = testing::Arc("", P(10, 0), 1, 0, 90);
    arc.code210 = P(0, 0, -1);
    m.ModelArcs = {arc};

    // A reference whose rows come after the curve passes: not mapped, and the
    // block's arc stays an arc although the reference is extruded.
    m.BlockTable = {testing::Block("B")};
    m.BlockArcs = {testing::Arc("B", P(0, 0), 2, 0, 180)};
    TInsertBlk ref = testing::Insert("B", P(100, 0), P(1, 1, 1), 0, "L");
    ref.code210 = P(0, 0, -1);
    m.ModelInserts = {ref};

    TFaceBlk face;
    face.layer = "L";
    face.color = 3;
    face.count = 3;
    face.pt[0] = P(0, -5);
    face.pt[1] = P(1, -5);
    face.pt[2] = P(1, -4);
    m.ModelFaces = {face};

    TEllipseBlk el;
    el.layer = "L";
    el.color = 3;
    el.endpoint = P(1, 0);
    el.henpei = 1;
    el.kaisi = 0;
    el.owari = 1.5707963267948966;
    el.code210 = kDefaultExtrusion;
    m.ModelEllipses = {el};

    m.ModelLeaders.emplace_back().code76 = 2;
    m.ModelSolids.emplace_back().layer = "L";
    m.ModelSplines.emplace_back().code70 = 0;
    m.ModelDimensions.emplace_back().dimblkName = "*D1";
    return m;
}

TEST(NormaliseDrawing, PassesRunInTheirFixedOrder) {
    DrawingModel m = Mixed();
    NormaliseDrawing(m);

    // Existing line, polyline line, 9 ellipse chords, 10 arc chain lines,
    // the block polyline's line, 3 face edges, 1 leader, 3 solid edges.
    ASSERT_EQ(m.ModelLines.size(), 1u + 1 + 9 + 10 + 1 + 3 + 1 + 3);
    EXPECT_EQ(m.ModelLines[0].st, P(0, 0));
    // The polyline line was mapped to world coordinates ...
    EXPECT_EQ(m.ModelLines[1].st, P(-1, 0));
    EXPECT_EQ(m.ModelLines[1].ed, P(-2, 0));
    // ... after the ellipse chords, which start at the major axis end.
    EXPECT_EQ(m.ModelLines[2].st, P(1, 0));
    // The arc's chain, mapped as well.
    EXPECT_EQ(m.ModelLines[11].st, P(-11, 0));
    EXPECT_EQ(m.ModelArcs[0].code67, -1);
    // The expanded rows come after the mapping and keep OCS coordinates.
    EXPECT_EQ(m.ModelLines[21].st, P(100, 0));
    EXPECT_EQ(m.ModelLines[21].ed, P(100, 1));
    EXPECT_EQ(m.ModelLines[21].code210, P(0, 0, -1));
    ASSERT_EQ(m.ModelArcs.size(), 2u);
    EXPECT_EQ(m.ModelArcs[1].code67, 0);
    EXPECT_THAT(m.ModelArcs[1].center, Near2D(P(100, 0), 0));
    // Faces, leaders and solids last, in that order.
    EXPECT_EQ(m.ModelLines[22].st, P(0, -5));
    EXPECT_EQ(m.ModelLines[25].layer, "");
}

TEST(NormaliseDrawing, ConsumedTablesAreEmptiedAndTheRestMeasuredAndResolved) {
    DrawingModel m = Mixed();
    NormaliseDrawing(m);
    EXPECT_TRUE(m.BlockLwPolylines.empty());
    EXPECT_TRUE(m.BlockLwVertices.empty());
    EXPECT_TRUE(m.ModelLwPolylines.empty());
    EXPECT_TRUE(m.ModelLwVertices.empty());
    EXPECT_TRUE(m.ModelEllipses.empty());
    EXPECT_TRUE(m.BlockInserts.empty());
    EXPECT_TRUE(m.BlockTable.empty());
    EXPECT_TRUE(m.ModelFaces.empty());
    EXPECT_TRUE(m.ModelLeaders.empty());
    EXPECT_TRUE(m.ModelSolids.empty());
    EXPECT_TRUE(m.ModelSplines.empty());
    // Left for the next load to clear.
    EXPECT_EQ(m.BlockLines.size(), 1u);
    EXPECT_EQ(m.BlockArcs.size(), 1u);
    EXPECT_EQ(m.ModelDimensions.size(), 1u);
    EXPECT_EQ(m.ModelInserts.size(), 1u);

    for (auto* table : {&m.ModelLines}) EXPECT_EQ(table->capacity(), table->size());
    EXPECT_EQ(m.ModelArcs.capacity(), m.ModelArcs.size());
    EXPECT_EQ(m.BlockLines.capacity(), m.BlockLines.size());

    // Extents over the visible primitives: the retired arc is left out, the
    // block arc (radius 2 at (100, 0), upper half) is in.
    EXPECT_THAT(m.ModelExtents.min, Near2D(P(-11, -5), 1e-12));
    EXPECT_THAT(m.ModelExtents.max, Near2D(P(102, 2), 1e-12));
    // Pens resolved last: colour 1 is red, layer L is row 1.
    EXPECT_EQ(m.ModelLines[0].PenColor, AciToColor(1));
    EXPECT_EQ(m.ModelLines[1].layindex, 1);
}

// The pipeline grows each primitive table once, from a count of what its
// passes will add; the count must be exact.
TEST(NormaliseDrawing, RowsAreCountedExactlyBeforehand) {
    DrawingModel m = Mixed();
    // Give the model some spare-free block contents with dimensions and
    // nested references too.
    m.BlockTable.push_back(testing::Block("*D1"));
    m.BlockTable[0].InsertAry = {testing::Insert("*D1", P(0, 0))};
    m.BlockLines.push_back(testing::Line("*D1", P(0, 0), P(1, 1)));
    m.BlockTexts.push_back(testing::Text("*D1", P(0, 0), 1, "d"));
    TSolidBlk solid;
    solid.bname = "*D1";
    m.BlockSolids.push_back(solid);
    m.ModelCircles.push_back(testing::Circle("", P(0, 0), 1));
    m.ModelCircles.back().code210 = P(1, 0, 0);
    // An extruded polyline with a bulge: its arc is chained afterwards.
    TLwpBlk bulged = m.ModelLwPolylines[0];
    bulged.ihand = 1;
    m.ModelLwPolylines.push_back(bulged);
    m.ModelLwVertices.push_back({.code10 = P(0, 0), .code42 = 0.5, .ihand = 1});
    m.ModelLwVertices.push_back({.code10 = P(3, 0), .ihand = 1});

    ExplodeBlockPolylines(m);
    EmptyTable(m.BlockLwPolylines);
    EmptyTable(m.BlockLwVertices);
    const PrimitiveCounts counted = CountNormalisedRows(m);
    const PrimitiveCounts before{m.ModelLines.size(), m.ModelCircles.size(), m.ModelArcs.size(),
                                 m.ModelTexts.size()};
    NormaliseDrawing(m);
    const PrimitiveCounts added{
        m.ModelLines.size() - before.lines, m.ModelCircles.size() - before.circles,
        m.ModelArcs.size() - before.arcs, m.ModelTexts.size() - before.texts};
    EXPECT_EQ(added.lines, counted.lines);
    EXPECT_EQ(added.circles, counted.circles);
    EXPECT_EQ(added.arcs, counted.arcs);
    EXPECT_EQ(added.texts, counted.texts);
    EXPECT_GT(added.lines, 40u);
}

TEST(NormaliseDrawing, EmptyModelGivesZeroExtents) {
    DrawingModel m;
    m.LayerTable = {Layer("0", 7)};
    NormaliseDrawing(m);
    EXPECT_TRUE(m.ModelLines.empty());
    EXPECT_EQ(m.ModelExtents.min, P(0, 0, 0));
    EXPECT_EQ(m.ModelExtents.max, P(0, 0, 0));
}

}  // namespace
}  // namespace selvane
