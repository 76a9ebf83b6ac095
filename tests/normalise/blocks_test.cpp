/*
 * Checks how the contents of blocks are copied into the model tables, on small models built by
 * hand. ExpandModelInserts places the rows of the block that each model reference names.
 * ExpandBlockContents copies the blocks of dimensions as they are, and combines references held
 * inside blocks with the references to those blocks, leaving the results in BlockInserts.
 * ExpandNestedInserts places the blocks named there. Rows belong to a block through the name in
 * bname, compared with case, and rows on layer "0" or of colour 0 take their looks from the
 * reference.
 */
#include "normalise/blocks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builders.h"
#include "geometry/geometry.h"

namespace selvane {
namespace {

using testing::Arc;
using testing::Block;
using testing::Circle;
using testing::Insert;
using testing::Layer;
using testing::Line;
using testing::Near2D;
using testing::Near3D;
using testing::P;
using testing::Text;

// A point of a block and the reference that places it. The rotation is in degrees,
// counterclockwise.
struct PlaceCase {
    const char* name;
    TAcadPoint blockBase;
    TAcadPoint point;
    TAcadPoint at;
    TAcadPoint scale;
    double rotate;
    TAcadPoint expected;
};

class Placement : public ::testing::TestWithParam<PlaceCase> {};

// The order of the steps is fixed: subtract the block's base, scale, turn, then add the insertion
// point. For the second case (20, 0) less (10, 0) is (10, 0), scaled to (20, 0), turned to (0, 20)
// and moved to (100, 120). Scaling after the turn would give other results as soon as the x and y
// scales differ.
TEST_P(Placement, PlaceInBlock) {
    const PlaceCase& c = GetParam();
    const TBlockBlk block = Block("B", c.blockBase);
    const TInsertBlk ref = Insert("B", c.at, c.scale, c.rotate);
    // The small tolerance is needed because the sine and cosine of turns such as 90 degrees are
    // not exact in floating point.
    EXPECT_THAT(PlaceInBlock(c.point, block, ref), Near3D(c.expected, 1e-12));
}

// The base point has no offset left to scale or turn, so it lands on the insertion point whatever
// the reference says. Z is scaled and moved but not turned: (3 - 1) * 2 + 10 = 14.
INSTANTIATE_TEST_SUITE_P(
    Blocks, Placement,
    ::testing::Values(PlaceCase{"BasePointLandsOnInsertion", P(10, 0), P(10, 0), P(100, 100),
                                P(2, 2, 1), 90, P(100, 100)},
                      PlaceCase{"ScaledThenTurnedCounterClockwise", P(10, 0), P(20, 0), P(100, 100),
                                P(2, 2, 1), 90, P(100, 120)},
                      PlaceCase{"NegativeXScaleMirrors", P(10, 0), P(20, 0), P(100, 100),
                                P(-1, 1, 1), 0, P(90, 100)},
                      PlaceCase{"ZGoesThroughTheSameSteps", P(0, 0, 1), P(0, 0, 3), P(0, 0, 10),
                                P(1, 1, 2), 0, P(0, 0, 14)},
                      PlaceCase{"Rotation180", P(0, 0), P(1, 2), P(5, 5), P(1, 1, 1), 180,
                                P(4, 3)}),
    [](const auto& info) { return std::string(info.param.name); });

// A block "B" with base (10, 0) holding one row of each kind.
DrawingModel OneOfEach() {
    DrawingModel m;
    m.LayerTable = {Layer("0", 7), Layer("L", 3), Layer("R", 6)};
    m.BlockTable.push_back(Block("B", P(10, 0)));
    m.BlockLines.push_back(Line("B", P(10, 0), P(20, 0)));
    m.BlockCircles.push_back(Circle("B", P(10, 0), 5));
    m.BlockArcs.push_back(Arc("B", P(10, 0), 5, 10, 100));
    TTextBlk text = Text("B", P(20, 0), 2.5, "T");
    // A rotation of its own lets a test tell a kept angle from one that had the reference's added.
    text.code50 = 30;
    text.pt11 = P(12, 0);
    m.BlockTexts.push_back(text);
    TTextBlk mtext = text;
    mtext.mtflag = true;
    mtext.pt11 = P(1, 0);  // an MTEXT's direction vector
    m.BlockTexts.push_back(mtext);
    return m;
}

// The scales 2 and 3 differ so that it shows which one a size follows. Circle and arc radius go
// from 5 to 10 and the text height from 2.5 to 5, all by the x scale alone.
TEST(ExpandModelInserts, TransformsEveryKind) {
    DrawingModel m = OneOfEach();
    TInsertBlk ref = Insert("B", P(100, 100), P(2, 3, 1), 45);
    ref.code67 = 1;
    ref.code210 = P(0, 0, 1);
    m.ModelInserts.push_back(ref);
    ExpandModelInserts(m);

    ASSERT_EQ(m.ModelLines.size(), 1u);
    ASSERT_EQ(m.ModelCircles.size(), 1u);
    ASSERT_EQ(m.ModelArcs.size(), 1u);
    ASSERT_EQ(m.ModelTexts.size(), 2u);
    // This is both the sine and the cosine of 45 degrees. The line's end lies 10 from the base
    // point, 20 after scaling, so it moves by 20 * r45 in x and in y.
    const double r45 = std::sqrt(0.5);
    EXPECT_THAT(m.ModelLines[0].st, Near2D(P(100, 100), 1e-12));
    EXPECT_THAT(m.ModelLines[0].ed, Near2D(P(100 + 20 * r45, 100 + 20 * r45), 1e-12));
    EXPECT_EQ(m.ModelCircles[0].hankei, 10);  // |scale x| only
    EXPECT_EQ(m.ModelArcs[0].hankei, 10);
    // The arc runs from 10 to 100 degrees in the block, and 45 is added to both ends.
    EXPECT_EQ(m.ModelArcs[0].st, 55);  // plus the rotation, not reduced
    EXPECT_EQ(m.ModelArcs[0].ed, 145);
    // Text height by |scale x|; its own rotation is kept.
    EXPECT_EQ(m.ModelTexts[0].code40, 5);
    EXPECT_EQ(m.ModelTexts[0].code50, 30);
    EXPECT_THAT(m.ModelTexts[0].pt11, Near2D(P(100 + 4 * r45, 100 + 4 * r45), 1e-12));
    // The MTEXT direction is not a position and stays as it was.
    EXPECT_EQ(m.ModelTexts[1].pt11, P(1, 0));
    // The value 1 was set on the reference only, so the copies take code67 from it and not from
    // the block's rows.
    for (int16 code67 : {m.ModelLines[0].code67, m.ModelCircles[0].code67, m.ModelArcs[0].code67,
                         m.ModelTexts[0].code67}) {
        EXPECT_EQ(code67, 1);
    }
    // Copied whole: the block's name stays on the row.
    EXPECT_EQ(m.ModelLines[0].bname, "B");
    // The table must end without spare rows.
    EXPECT_EQ(m.ModelLines.capacity(), m.ModelLines.size());
}

TEST(ExpandModelInserts, MirroredArcKeepsItsAngles) {
    DrawingModel m = OneOfEach();
    m.ModelInserts.push_back(Insert("B", P(100, 100), P(-1, 1, 1), 0));
    m.ModelInserts.push_back(Insert("B", P(0, 0), P(-2, 3, 1), 0));
    ExpandModelInserts(m);
    ASSERT_EQ(m.ModelLines.size(), 2u);
    EXPECT_THAT(m.ModelLines[0].st, Near2D(P(100, 100), 1e-12));
    EXPECT_THAT(m.ModelLines[0].ed, Near2D(P(90, 100), 1e-12));
    ASSERT_EQ(m.ModelArcs.size(), 2u);
    EXPECT_EQ(m.ModelArcs[0].st, 10);
    EXPECT_EQ(m.ModelArcs[0].ed, 100);
    // This circle comes from the second reference. Its radius is 5 * |-2| = 10, and the y scale of
    // 3 has no part in it.
    EXPECT_EQ(m.ModelCircles[1].hankei, 10);
}

TEST(ExpandModelInserts, OrderIsReferenceThenKindThenTableOrder) {
    // Rows of two blocks interleaved in the block-set tables: each reference
    // gets its block's rows in table order, kind by kind.
    DrawingModel m;
    // The references name C before A, against the order of the block table, so output sorted by
    // block would fail. "a" matches no block because of its case and adds nothing.
    m.LayerTable = {Layer("0", 7)};
    m.BlockTable = {Block("A"), Block("C")};
    m.BlockLines = {Line("A", P(1, 0), P(1, 1)), Line("C", P(2, 0), P(2, 1)),
                    Line("A", P(3, 0), P(3, 1))};
    m.BlockCircles = {Circle("C", P(4, 0), 1), Circle("A", P(5, 0), 1)};
    m.ModelLines = {Line("", P(-1, -1), P(-1, -2))};
    m.ModelInserts = {Insert("C", P(0, 10)), Insert("A", P(0, 20)), Insert("a", P(0, 30))};
    ExpandModelInserts(m);
    ASSERT_EQ(m.ModelLines.size(), 4u);
    // Rows that were in the model before stay in front, and the copies are appended after them.
    EXPECT_EQ(m.ModelLines[0].st, P(-1, -1));
    EXPECT_THAT(m.ModelLines[1].st, Near2D(P(2, 10), 0));
    EXPECT_THAT(m.ModelLines[2].st, Near2D(P(1, 20), 0));
    EXPECT_THAT(m.ModelLines[3].st, Near2D(P(3, 20), 0));
    ASSERT_EQ(m.ModelCircles.size(), 2u);
    EXPECT_THAT(m.ModelCircles[0].center, Near2D(P(4, 10), 0));
    EXPECT_THAT(m.ModelCircles[1].center, Near2D(P(5, 20), 0));
}

// Each of the three references fails for a reason of its own: hidden by code60, wrong case, no
// such block. None may add a row or stop the pass.
TEST(ExpandModelInserts, SkipsInvisibleAndUnknownReferences) {
    DrawingModel m = OneOfEach();
    m.ModelInserts.push_back(Insert("B", P(0, 0)));
    m.ModelInserts.back().code60 = 1;
    m.ModelInserts.push_back(Insert("b", P(0, 0)));  // names differ in case only
    m.ModelInserts.push_back(Insert("Missing", P(0, 0)));
    ExpandModelInserts(m);
    EXPECT_TRUE(m.ModelLines.empty());
    EXPECT_TRUE(m.ModelTexts.empty());
}

// Layer and colour of a row in the block, and what its copy in the model must have.
struct InheritCase {
    const char* name;
    std::string rowLayer;
    int16 rowColor;
    std::string wantLayer;
    int16 wantColor;
    std::string wantLtype;
};

class Inheritance : public ::testing::TestWithParam<InheritCase> {};

// A row on layer "0" or of colour 0 takes layer, colour and linetype together from the reference,
// even when only one of the two applies. Its own colour 1 is then lost: the copy gets 4, the
// colour of WALL in the layer table. A row with both a layer and a colour of its own keeps
// everything.
TEST_P(Inheritance, LayerZeroAndByBlockRowsTakeTheReference) {
    const InheritCase& c = GetParam();
    DrawingModel m;
    m.LayerTable = {Layer("0", 7), Layer("A", 2), Layer("WALL", 4)};
    m.BlockTable = {Block("B")};
    TAcadLineBlk line = Line("B", P(0, 0), P(1, 0), c.rowLayer, c.rowColor);
    line.ltype = "CENTER";
    m.BlockLines = {line};
    TTextBlk text = Text("B", P(0, 0), 1, "x", c.rowLayer, c.rowColor);
    m.BlockTexts = {text};
    TInsertBlk ref = Insert("B", P(0, 0), P(1, 1, 1), 0, "WALL");
    ref.ltype = "DASHED";
    m.ModelInserts = {ref};
    ExpandModelInserts(m);
    ASSERT_EQ(m.ModelLines.size(), 1u);
    EXPECT_EQ(m.ModelLines[0].layer, c.wantLayer);
    EXPECT_EQ(m.ModelLines[0].color, c.wantColor);
    EXPECT_EQ(m.ModelLines[0].ltype, c.wantLtype);
    ASSERT_EQ(m.ModelTexts.size(), 1u);
    EXPECT_EQ(m.ModelTexts[0].layer, c.wantLayer);
    EXPECT_EQ(m.ModelTexts[0].color, c.wantColor);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, Inheritance,
    ::testing::Values(InheritCase{"LayerZeroWithOwnColour", "0", 1, "WALL", 4, "DASHED"},
                      InheritCase{"ByBlockColour", "A", 0, "WALL", 4, "DASHED"},
                      InheritCase{"OwnLayerAndColourKept", "A", 3, "A", 3, "CENTER"}),
    [](const auto& info) { return std::string(info.param.name); });

// The colour to inherit is looked up by the name of the reference's layer, and that lookup appends
// missing layers. The copy therefore gets the new row's 7 and not its own 5, and the layer table
// may grow during the pass.
TEST(ExpandModelInserts, InheritingFromAnUnknownLayerAddsIt) {
    DrawingModel m;
    m.LayerTable = {Layer("0", 7)};
    m.BlockTable = {Block("B")};
    m.BlockLines = {Line("B", P(0, 0), P(1, 0), "0", 5)};
    m.ModelInserts = {Insert("B", P(0, 0), P(1, 1, 1), 0, "NEW")};
    ExpandModelInserts(m);
    ASSERT_EQ(m.LayerTable.size(), 2u);
    EXPECT_EQ(m.LayerTable[1].Name, "NEW");
    EXPECT_EQ(m.ModelLines[0].color, 7);
}

// The only line belongs to INNER, which is reached through OUTER alone. ExpandModelInserts ignores
// InsertAry; resolving it is left to ExpandBlockContents.
TEST(ExpandModelInserts, NestedReferencesAreNotFollowed) {
    DrawingModel m;
    m.LayerTable = {Layer("0", 7)};
    m.BlockTable = {Block("OUTER"), Block("INNER")};
    m.BlockTable[0].InsertAry = {Insert("INNER", P(1, 1))};
    m.BlockLines = {Line("INNER", P(0, 0), P(1, 0))};
    m.ModelInserts = {Insert("OUTER", P(0, 0))};
    ExpandModelInserts(m);
    EXPECT_TRUE(m.ModelLines.empty());
}

// A dimension block "*D1" named by one DIMENSION.
DrawingModel DimensionDrawing() {
    DrawingModel m;
    m.LayerTable = {Layer("0", 7), Layer("DIM", 1)};
    // The base point away from the origin would show if the copy subtracted it. No dimension names
    // "*D2", so its line must not reach the model.
    m.BlockTable = {Block("*D1", P(50, 50)), Block("*D2")};
    m.BlockLines = {Line("*D1", P(0, 0), P(10, 0), "DIM", 1), Line("*D2", P(9, 9), P(9, 8))};
    m.BlockCircles = {Circle("*D1", P(0, 0), 1)};
    m.BlockArcs = {Arc("*D1", P(0, 0), 2, 0, 45)};
    TSolidBlk solid;
    solid.bname = "*D1";
    solid.layer = "DIM";
    solid.ltype = "BYLAYER";
    solid.color = 1;
    solid.p1 = P(0, 0);
    solid.p2 = P(10, 0);
    solid.p3 = P(0, 5);
    solid.p4 = P(10, 5);
    m.BlockSolids = {solid};
    m.BlockTexts = {Text("*D1", P(5, 1), 2.5, "10")};
    TDimensionBlk dim;
    dim.dimblkName = "*D1";
    m.ModelDimensions = {dim, dim};  // two dimensions, one copy
    return m;
}

// Copying as it is means no base point, scale or rotation is applied. One line of the block and
// three edges of the solid make four lines, and "*D1" is copied once although two dimensions name
// it.
TEST(ExpandBlockContents, DimensionBlockCopiedAsItIs) {
    DrawingModel m = DimensionDrawing();
    ExpandBlockContents(m);
    // Lines, then the solid's three edges; arcs and texts unchanged; no circle.
    ASSERT_EQ(m.ModelLines.size(), 4u);
    EXPECT_EQ(m.ModelLines[0].st, P(0, 0));
    EXPECT_EQ(m.ModelLines[0].ed, P(10, 0));
    EXPECT_EQ(m.ModelLines[0].bname, "*D1");
    // The edges run from p1 to p2, on to p3 and back to p1; p4 ends none of them.
    EXPECT_EQ(m.ModelLines[1].st, P(0, 0));
    EXPECT_EQ(m.ModelLines[1].ed, P(10, 0));
    EXPECT_EQ(m.ModelLines[2].ed, P(0, 5));
    EXPECT_EQ(m.ModelLines[3].st, P(0, 5));
    EXPECT_EQ(m.ModelLines[3].ed, P(0, 0));
    EXPECT_EQ(m.ModelLines[3].layer, "DIM");
    EXPECT_EQ(m.ModelLines[3].bname, "*D1");
    EXPECT_EQ(m.ModelLines[3].code210, P(0, 0, 0));
    EXPECT_TRUE(m.ModelCircles.empty());
    ASSERT_EQ(m.ModelArcs.size(), 1u);
    EXPECT_EQ(m.ModelArcs[0].ed, 45);
    ASSERT_EQ(m.ModelTexts.size(), 1u);
    EXPECT_EQ(m.ModelTexts[0].pt10, P(5, 1));
}

// The inner insertion point (5, 0) is turned by 90 degrees to (0, 5) and moved to (100, 5).
// Subtracting A's base point (3, 0) first would give (100, 2). The line of B is then placed
// through the combined reference and turns with it, ending at (100, 6).
TEST(ExpandBlockContents, NestedReferenceComposedWithoutTheOuterBasePoint) {
    DrawingModel m;
    m.LayerTable = {Layer("0", 7)};
    m.BlockTable = {Block("A", P(3, 0)), Block("B")};
    m.BlockTable[0].InsertAry = {Insert("B", P(5, 0))};
    m.BlockTable[0].InsertAry[0].dimBlkName = "A";
    m.BlockLines = {Line("B", P(0, 0), P(1, 0))};
    m.ModelInserts = {Insert("A", P(100, 0), P(1, 1, 1), 90)};
    ExpandBlockContents(m);
    ASSERT_EQ(m.BlockInserts.size(), 1u);
    EXPECT_THAT(m.BlockInserts[0].base, Near2D(P(100, 5), 1e-12));
    EXPECT_EQ(m.BlockInserts[0].rotate, 90);
    ASSERT_EQ(m.ModelLines.size(), 1u);
    EXPECT_THAT(m.ModelLines[0].st, Near2D(P(100, 5), 1e-12));
    EXPECT_THAT(m.ModelLines[0].ed, Near2D(P(100, 6), 1e-12));
}

// Scales multiply axis by axis and rotations add up: (2, 1, 1) with (3, -1, 1) gives (6, -1, 1),
// and 10 + 20 gives 30. The nested reference is on layer "0", so it takes layer, linetype and
// code67 from the outer one, and the colour 4 of WALL instead of its own 5. No block X is in the
// table, and combining the references does not need one.
TEST(ExpandBlockContents, NestedReferenceTakesScaleRotationAndInheritance) {
    DrawingModel m;
    m.LayerTable = {Layer("0", 7), Layer("WALL", 4)};
    m.BlockTable = {Block("A")};
    TInsertBlk nested = Insert("X", P(1, 2), P(2, 1, 1), 10, "0");
    nested.color = 5;
    m.BlockTable[0].InsertAry = {nested};
    TInsertBlk ref = Insert("A", P(10, 10), P(3, -1, 1), 20, "WALL");
    ref.ltype = "DASHED";
    ref.code67 = 1;
    ref.code60 = 1;  // invisible references still resolve their nested ones
    m.ModelInserts = {ref};
    ExpandBlockContents(m);
    ASSERT_EQ(m.BlockInserts.size(), 1u);
    const TInsertBlk& out = m.BlockInserts[0];
    EXPECT_EQ(out.rotate, 30);
    EXPECT_EQ(out.scale, P(6, -1, 1));
    // RotatePoint takes radians and turns the other way from a reference's rotation, hence the
    // minus sign. The point (1, 2) is scaled to (3, -2) before it is turned.
    EXPECT_THAT(out.base, Near2D(RotatePoint(P(3, -2), -20 * kPi / 180) + P(10, 10), 1e-12));
    EXPECT_EQ(out.layer, "WALL");
    EXPECT_EQ(out.color, 4);
    EXPECT_EQ(out.ltype, "DASHED");
    EXPECT_EQ(out.code67, 1);
}

TEST(ExpandBlockContents, UnreferencedAndAnonymousBlocksPassNestedReferencesOn) {
    // U comes first and is referenced nowhere: its nested reference goes on
    // unchanged (inheriting from U). Then R is referenced; after that only
    // anonymous blocks pass theirs on untransformed.
    DrawingModel m;
    m.LayerTable = {Layer("0", 7), Layer("BL", 2)};
    m.BlockTable = {Block("U", P(0, 0), "BL"), Block("R"), Block("V"), Block("*A", P(0, 0), "BL")};
    // With no model reference to inherit from, a nested one on layer "0" takes the layer of the
    // block that holds it, here BL with colour 2.
    m.BlockTable[0].InsertAry = {Insert("X", P(1, 0), P(1, 1, 1), 0, "0")};
    m.BlockTable[1].InsertAry = {Insert("X", P(2, 0))};
    m.BlockTable[2].InsertAry = {Insert("X", P(3, 0))};
    m.BlockTable[3].InsertAry = {Insert("X", P(4, 0), P(1, 1, 1), 0, "0")};
    m.ModelInserts = {Insert("R", P(100, 0))};
    ExpandBlockContents(m);
    // Four nested references go in and three come out, in the order of the block table. Moving a
    // block in that table can therefore change the result.
    ASSERT_EQ(m.BlockInserts.size(), 3u);
    EXPECT_EQ(m.BlockInserts[0].base, P(1, 0));
    EXPECT_EQ(m.BlockInserts[0].layer, "BL");
    EXPECT_EQ(m.BlockInserts[0].color, 2);
    EXPECT_EQ(m.BlockInserts[1].base, P(102, 0));  // through the reference to R
    EXPECT_EQ(m.BlockInserts[2].base, P(4, 0));    // V is skipped, *A passes on
    EXPECT_EQ(m.BlockInserts[2].layer, "BL");
}

// A nested reference's holding block, the block names used by the model's dimensions, and whether
// the reference is to be drawn.
struct NestedDimCase {
    const char* name;
    std::string dimBlkName;
    std::vector<std::string> dimensions;
    bool expanded;
};

class NestedDimensions : public ::testing::TestWithParam<NestedDimCase> {};

// Only a holding block whose name starts with "*" is checked against the dimensions. It is drawn
// when one of them names it, and also when the model has no dimensions at all. References from
// other blocks, or without a block name, are drawn in either case.
TEST_P(NestedDimensions, ReferencesOfAnonymousBlocksNeedTheirDimension) {
    const NestedDimCase& c = GetParam();
    DrawingModel m;
    m.LayerTable = {Layer("0", 7)};
    m.BlockTable = {Block("ARROW")};
    m.BlockLines = {Line("ARROW", P(0, 0), P(1, 0))};
    TInsertBlk ref = Insert("ARROW", P(5, 5));
    ref.dimBlkName = c.dimBlkName;
    ref.code60 = 1;  // not consulted here
    m.BlockInserts = {ref};
    for (const std::string& name : c.dimensions) {
        m.ModelDimensions.emplace_back().dimblkName = name;
    }
    ExpandNestedInserts(m);
    EXPECT_EQ(m.ModelLines.size(), c.expanded ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, NestedDimensions,
    ::testing::Values(NestedDimCase{"NamedBlock", "PART", {"*D9"}, true},
                      NestedDimCase{"NoBlockName", "", {"*D9"}, true},
                      NestedDimCase{"AnonymousWithoutDimensions", "*D2", {}, true},
                      NestedDimCase{"AnonymousNamedByADimension", "*D2", {"*D1", "*D2"}, true},
                      NestedDimCase{"AnonymousNotNamed", "*D2", {"*D1"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Here pt11 of an MTEXT is placed like a position: (1, 0) less the base (10, 0), moved by (100,
// 0), is (91, 0). ExpandModelInserts leaves the same field at (1, 0), so the two passes cannot
// simply share this step.
TEST(ExpandNestedInserts, PlacesMTextDirectionToo) {
    DrawingModel m = OneOfEach();
    m.BlockInserts = {Insert("B", P(100, 0))};
    ExpandNestedInserts(m);
    ASSERT_EQ(m.ModelTexts.size(), 2u);
    EXPECT_THAT(m.ModelTexts[1].pt11, Near2D(P(91, 0), 1e-12));
}

TEST(ExpandBlockContents, ManyReferencesExpandInTableOrder) {
    // Enough rows to make a per-reference scan of the tables expensive; the
    // output must still follow reference order, then table order.
    DrawingModel m;
    m.LayerTable = {Layer("0", 7)};
    constexpr int kBlocks = 200;
    for (int b = 0; b < kBlocks; ++b) m.BlockTable.push_back(Block("B" + std::to_string(b)));
    for (int i = 0; i < 20 * kBlocks; ++i) {
        const std::string name = "B" + std::to_string(i % kBlocks);
        // The x of a line is its row number, which tells later where a copy came from. Each block
        // gets 20 lines, spread 200 rows apart through the table.
        m.BlockLines.push_back(Line(name, P(i, 0), P(i, 1)));
    }
    for (int r = 0; r < 2000; ++r) {
        // Steps of 7 through 200 blocks reach each block once in 200 references, so neighbouring
        // references name different blocks and each block is used ten times.
        m.ModelInserts.push_back(Insert("B" + std::to_string((r * 7) % kBlocks), P(0, r)));
    }
    ExpandModelInserts(m);
    ASSERT_EQ(m.ModelLines.size(), 2000u * 20);
    for (int r = 0; r < 2000; ++r) {
        const int b = (r * 7) % kBlocks;
        for (int k = 0; k < 20; ++k) {
            const TAcadLineBlk& line = m.ModelLines[r * 20 + k];
            // The k-th line of block b is row b + 200 * k: the fourth line (k = 3) of block 7 has
            // x = 607. The y is the reference's number, so the pair identifies both the source row
            // and the reference.
            ASSERT_EQ(line.st.x, b + k * kBlocks) << r << " " << k;
            ASSERT_EQ(line.st.y, r);
        }
    }
}

}  // namespace
}  // namespace selvane
