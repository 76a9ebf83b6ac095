// Entity decoding: field rules, defaults, vertices, closing and colours.
#include <gtest/gtest.h>

#include <string>

#include "dxf/reader.h"
#include "reader_fixture.h"

namespace selvane {
namespace {

using testing::InEntities;
using testing::Loaded;
using testing::LoadText;

// Layer "0" has colour 1 here, so that "took layer 0's colour" is visible.
constexpr char kLayers[] =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
    "0\nLAYER\n2\n0\n62\n1\n"
    "0\nLAYER\n2\nL2\n62\n2\n"
    "0\nLAYER\n2\nL3\n62\n3\n"
    "0\nLAYER\n2\nL4\n62\n4\n"
    "0\nLAYER\n2\nOff\n62\n-6\n"
    "0\nENDTAB\n0\nENDSEC\n";

// The layers, one block "B" holding `block`, then ENTITIES holding `entities`.
std::string Drawing(const std::string& block, const std::string& entities) {
    // The layers come first so that their rows exist when an entity looks up its colour. The block
    // itself lies on layer 0 with its base at the origin. Either argument may be empty, which
    // leaves that section without entities.
    return std::string(kLayers) + "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n8\n0\n10\n0\n20\n0\n" +
           block + "0\nENDBLK\n0\nENDSEC\n" + InEntities(entities);
}

// Each case reads one entity, placed in the block or in ENTITIES, and compares its final colour.
// The layer colours differ from each other, so a result tells which layer it came from.
TEST(ReaderEntities, ColourRule) {
    struct Case {
        const char* name;
        const char* block;
        const char* entities;
        // A lambda without captures converts to this plain function pointer, and the explicit int
        // return makes the types match whatever type the colour field has.
        int (*color)(const DrawingModel&);
        int expected;
    };
    // In ENTITIES only BYLAYER (256) is replaced by the layer's colour. In a block, BYBLOCK (0)
    // and anything on layer 0 are replaced as well: a CIRCLE on layer 0 with colour 5 stays 5 in
    // ENTITIES but becomes 1 in block B. Kinds that ignore group 62 end up with the layer's colour
    // in either case.
    const Case cases[] = {
        {"explicit BYLAYER takes the layer colour", "", "0\nLINE\n8\nL3\n62\n256\n",
         [](const DrawingModel& m) -> int { return m.ModelLines.at(0).color; }, 3},
        {"own colour kept in ENTITIES", "", "0\nCIRCLE\n8\n0\n62\n5\n",
         [](const DrawingModel& m) -> int { return m.ModelCircles.at(0).color; }, 5},
        {"layer 0 in a block takes layer 0's colour", "0\nCIRCLE\n8\n0\n62\n5\n", "",
         [](const DrawingModel& m) -> int { return m.BlockCircles.at(0).color; }, 1},
        {"BYBLOCK in a block takes its layer's colour", "0\nARC\n8\nL2\n62\n0\n", "",
         [](const DrawingModel& m) -> int { return m.BlockArcs.at(0).color; }, 2},
        {"BYBLOCK in ENTITIES stays", "", "0\nARC\n8\nL2\n62\n0\n",
         [](const DrawingModel& m) -> int { return m.ModelArcs.at(0).color; }, 0},
        {"SOLID ignores group 62", "", "0\nSOLID\n8\nL4\n62\n1\n",
         [](const DrawingModel& m) -> int { return m.ModelSolids.at(0).color; }, 4},
        {"SPLINE ignores group 62", "", "0\nSPLINE\n8\nL4\n62\n1\n",
         [](const DrawingModel& m) -> int { return m.ModelSplines.at(0).color; }, 4},
        {"LEADER ignores group 62", "", "0\nLEADER\n8\nL4\n62\n1\n",
         [](const DrawingModel& m) -> int { return m.ModelLeaders.at(0).color; }, 4},
        {"layer that is off gives its negative colour", "", "0\nTEXT\n8\nOff\n1\nx\n",
         [](const DrawingModel& m) -> int { return m.ModelTexts.at(0).color; }, -6},
        {"LWPOLYLINE settles its colour at a vertex", "", "0\nLWPOLYLINE\n8\nL3\n10\n0\n20\n0\n",
         [](const DrawingModel& m) -> int { return m.ModelLwPolylines.at(0).color; }, 3},
        {"LWPOLYLINE without vertices keeps BYLAYER", "", "0\nLWPOLYLINE\n8\nL3\n",
         [](const DrawingModel& m) -> int { return m.ModelLwPolylines.at(0).color; }, 256},
        {"INSERT in a block on layer 0", "0\nINSERT\n2\nX\n8\n0\n62\n6\n", "",
         [](const DrawingModel& m) -> int { return m.BlockTable.at(0).InsertAry.at(0).color; }, 1},
        {"DIMENSION", "", "0\nDIMENSION\n8\nL2\n",
         [](const DrawingModel& m) -> int { return m.ModelDimensions.at(0).color; }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded r;
        LoadText(r, Drawing(c.block, c.entities));
        // Checked first, because after a failed read the row that the case looks at may not exist.
        ASSERT_TRUE(r.status.empty()) << r.status;
        EXPECT_EQ(c.color(r.model), c.expected);
    }
}

// Looking up the colour of an unlisted layer adds a row for it at the end of the table, so later
// entities on the same layer find it. The entity takes the colour of that new row.
TEST(ReaderEntities, UnknownLayerGetsARowWithColourSeven) {
    Loaded r;
    LoadText(r, Drawing("", "0\nLINE\n8\nNew\n"));
    EXPECT_EQ(r.model.ModelLines.at(0).color, 7);
    const TLayer& added = r.model.LayerTable.back();
    EXPECT_EQ(added.Name, "New");
    EXPECT_EQ(added.color, 7);
    EXPECT_EQ(added.ltype, "CONTINUOUS");
    EXPECT_TRUE(added.visible);
}

// The entity has no group 8, 62 or 210 that LINE would use, so those fields show their defaults,
// while the line type is stored in upper case.
TEST(ReaderEntities, LineFieldsAndDefaults) {
    Loaded r;
    LoadText(r, InEntities("0\nLINE\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n6\nhidden\n60\n1\n"
                           "67\n1\n39\n5\n210\n0\n"));
    const TAcadLineBlk& l = r.model.ModelLines.at(0);
    EXPECT_EQ(l.layer, "0");
    EXPECT_EQ(l.ltype, "HIDDEN");
    EXPECT_EQ(l.st, (TAcadPoint{1, 2, 3}));
    EXPECT_EQ(l.ed, (TAcadPoint{4, 5, 6}));
    EXPECT_EQ(l.code60, 1);
    EXPECT_EQ(l.code67, 1);                   // paper space
    EXPECT_EQ(l.code210, kDefaultExtrusion);  // not read for LINE
}

// Five texts are started and four rows remain. A long MTEXT comes in pieces, group 3 first and
// group 1 last, which are joined in file order: "abc" and "def" give "abcdef".
TEST(ReaderEntities, TextContentAlignmentAndDroppedEmptyTexts) {
    Loaded r;
    LoadText(r, InEntities("0\nMTEXT\n8\nA\n3\nabc\n1\ndef\n"
                           "0\nATTRIB\n8\nA\n1\nat\n73\n5\n74\n2\n"
                           "0\nTEXT\n8\nA\n1\ntx\n73\n5\n74\n2\n"
                           "0\nTEXT\n8\nGone\n40\n9\n1\n   \n"
                           "0\nTEXT\n1\nlast\n6\nDASHED\n"));
    ASSERT_EQ(r.model.ModelTexts.size(), 4u);
    // The dropped text leaves no spare room behind either.
    EXPECT_EQ(r.model.ModelTexts.capacity(), 4u);
    const TTextBlk& mtext = r.model.ModelTexts[0];
    EXPECT_EQ(mtext.str, "abcdef");
    EXPECT_TRUE(mtext.mtflag);
    EXPECT_FALSE(mtext.atflag);
    EXPECT_EQ(mtext.code41, 1);
    EXPECT_EQ(mtext.code44, 1);
    const TTextBlk& attrib = r.model.ModelTexts[1];
    EXPECT_TRUE(attrib.atflag);
    // The same two groups, 73 = 5 and 74 = 2, are given to the ATTRIB and the TEXT, so the field
    // shows which of them each kind reads.
    EXPECT_EQ(attrib.code73, 2);                 // ATTRIB: from group 74
    EXPECT_EQ(r.model.ModelTexts[2].code73, 5);  // TEXT: from group 73
    // The blank text was dropped and the next one took its row, fresh.
    const TTextBlk& last = r.model.ModelTexts[3];
    EXPECT_EQ(last.str, "last");
    EXPECT_EQ(last.layer, "0");
    // A height of 9 here would be left over from the dropped text, whose row was used again.
    EXPECT_EQ(last.code40, 0);
    for (const TTextBlk& t : r.model.ModelTexts) EXPECT_FALSE(t.str.empty());
    // The layer of a dropped text is not added to the table, so only layers of kept entities can
    // create rows.
    for (const TLayer& l : r.model.LayerTable) EXPECT_NE(l.Name, "Gone");
}

TEST(ReaderEntities, EmbeddedObjectOfMTextDoesNotOverwriteTheEntity) {
    // Newer writers append an embedded object after group 101 whose groups
    // 10, 11, 40 and 1 mean something else.
    Loaded r;
    // From group 101 to the next group 0 the pairs must be passed over. Taking them would move x
    // from 5 to 1 and raise the height from 2.5 to 99.
    LoadText(r, InEntities("0\nMTEXT\n8\nA\n10\n5\n20\n7\n40\n2.5\n1\nroom\n"
                           "101\nEmbedded Object\n70\n1\n10\n1\n20\n0\n40\n99\n1\nx\n"
                           "0\nLINE\n10\n1\n20\n2\n11\n3\n21\n4\n"));
    ASSERT_EQ(r.model.ModelTexts.size(), 1u);
    const TTextBlk& t = r.model.ModelTexts[0];
    EXPECT_EQ(t.pt10.x, 5);
    EXPECT_EQ(t.pt10.y, 7);
    EXPECT_EQ(t.code40, 2.5);
    EXPECT_EQ(t.str, "room");
    ASSERT_EQ(r.model.ModelLines.size(), 1u);  // the next entity reads as usual
    EXPECT_EQ(r.model.ModelLines[0].ed.y, 4);
}

// The number of corners follows from the groups present: without a fourth corner the count is 3,
// and the groups 13, 23 and 33 make it 4. The later passes can therefore tell a triangle from a
// quadrilateral without comparing points.
TEST(ReaderEntities, FaceCorners) {
    Loaded r;
    LoadText(r, InEntities("0\n3DFACE\n10\n1\n20\n1\n30\n1\n11\n2\n21\n2\n31\n2\n12\n3\n22\n3\n"
                           "32\n3\n70\n5\n"
                           "0\n3DFACE\n10\n1\n11\n2\n12\n3\n13\n4\n23\n5\n33\n6\n"));
    ASSERT_EQ(r.model.ModelFaces.size(), 2u);
    EXPECT_EQ(r.model.ModelFaces[0].count, 3);
    EXPECT_EQ(r.model.ModelFaces[0].code70, 5);
    EXPECT_EQ(r.model.ModelFaces[0].pt[2], (TAcadPoint{3, 3, 3}));
    EXPECT_EQ(r.model.ModelFaces[1].count, 4);
    EXPECT_EQ(r.model.ModelFaces[1].pt[3], (TAcadPoint{4, 5, 6}));
}

// Group 76 announces the number of vertices, and the reader counts them to know when the list is
// over. All five are counted although only three are stored; otherwise the fourth would already
// look like a foreign group and end the entity.
TEST(ReaderEntities, LeaderKeepsThreeVerticesAndEndsAfterItsLast) {
    // The groups 10 and 30 ahead of the count are not a vertex. If they were, p1 would start with
    // -1.
    std::string leader = "0\nLEADER\n8\nL2\n10\n-1\n30\n-1\n76\n5\n";
    for (int i = 1; i <= 5; ++i) {
        const std::string v = std::to_string(i);
        // Vertex i has the coordinates i, i0 and i00, for example 3, 30, 300, so a swapped axis or
        // a skipped vertex is visible at once.
        leader += "10\n" + v + "\n20\n" + v + "0\n30\n" + v + "00\n";
    }
    // Still its own settings, then the first other group ends it.
    leader += "41\n2.5\n8\nL3\n10\n99\n8\nL4\n41\n7\n";
    Loaded r;
    LoadText(r, InEntities(leader));
    ASSERT_EQ(r.model.ModelLeaders.size(), 1u);
    const TLeaderBlk& l = r.model.ModelLeaders[0];
    EXPECT_EQ(l.code76, 5);
    EXPECT_EQ(l.p1, (TAcadPoint{1, 10, 100}));
    EXPECT_EQ(l.p2, (TAcadPoint{2, 20, 200}));
    EXPECT_EQ(l.p3, (TAcadPoint{3, 30, 300}));
    // The first 41 comes after the last vertex but before the closing group 10, so it counts. The
    // later 41 with the value 7 arrives when the leader is closed, and so does layer L4.
    EXPECT_EQ(l.code41, 2.5);
    EXPECT_EQ(l.layer, "L3");
    EXPECT_EQ(l.color, 7);  // closed by the group 10: L3 is not in this drawing
}

// Each group 10 adds a control point, and the groups 20 and 30 that follow fill the newest one.
// Each group 40 and 41 adds one value to its own array, so weights may stand between the points
// without disturbing them.
TEST(ReaderEntities, SplineArraysGrowOneElementPerGroup) {
    Loaded r;
    LoadText(r, InEntities("0\nSPLINE\n70\n8\n71\n3\n72\n7\n73\n3\n74\n0\n"
                           "40\n0\n40\n0\n40\n0\n40\n0.5\n40\n1\n40\n1\n40\n1\n"
                           "10\n1\n20\n2\n30\n3\n41\n1\n10\n4\n20\n5\n10\n7\n41\n0.5\n41\n1\n"
                           "11\n9\n210\n0\n"));
    const TSplineBlk& s = r.model.ModelSplines.at(0);
    EXPECT_EQ(s.code70, 8);
    EXPECT_EQ(s.code71, 3);
    EXPECT_EQ(s.code72, 7);
    EXPECT_EQ(s.code73, 3);
    ASSERT_EQ(s.code10Ary.size(), 3u);
    EXPECT_EQ(s.code10Ary[0], (TAcadPoint{1, 2, 3}));
    // No group 30 follows this point, so its z stays 0 and does not take over the 3 of the point
    // before.
    EXPECT_EQ(s.code10Ary[1], (TAcadPoint{4, 5, 0}));
    EXPECT_EQ(s.code10Ary[2], (TAcadPoint{7, 0, 0}));
    EXPECT_EQ(s.code40Ary, (std::vector<double>{0, 0, 0, 0.5, 1, 1, 1}));
    EXPECT_EQ(s.code41Ary, (std::vector<double>{1, 0.5, 1}));
    // Adding one element at a time must not leave spare capacity, here 7 for seven knots.
    EXPECT_EQ(s.code40Ary.capacity(), 7u);
    EXPECT_EQ(s.code210, (TAcadPoint{0, 0, 0}));  // not read
}

// These four kinds have tables for the model only. Inside a block they must not slip into those
// tables, where they would be drawn as model entities in block coordinates.
TEST(ReaderEntities, KindsWithoutBlockTablesAreSkippedInBlocks) {
    Loaded r;
    LoadText(r, Drawing("0\n3DFACE\n10\n1\n0\nLEADER\n76\n2\n0\nSPLINE\n10\n1\n"
                        "0\nDIMENSION\n2\n*D1\n0\nLINE\n8\nL3\n62\n5\n",
                        ""));
    EXPECT_TRUE(r.model.ModelFaces.empty());
    EXPECT_TRUE(r.model.ModelLeaders.empty());
    EXPECT_TRUE(r.model.ModelSplines.empty());
    EXPECT_TRUE(r.model.ModelDimensions.empty());
    ASSERT_EQ(r.model.BlockLines.size(), 1u);  // the skipped kinds took none of its pairs
    EXPECT_EQ(r.model.BlockLines[0].layer, "L3");
    // An own colour is kept in a block as long as the layer is not 0, so 5 stays although L3 has
    // 3.
    EXPECT_EQ(r.model.BlockLines[0].color, 5);
}

// The groups 10, 20 and 30 of the POLYLINE itself are no vertex, so the two polylines give 2 + 1 =
// 3 vertices. SEQEND closes each of them, which lets the LINE at the end read normally.
TEST(ReaderEntities, ClassicPolylineVertices) {
    Loaded r;
    LoadText(r, InEntities("0\nPOLYLINE\n8\nL\n66\n1\n10\n0\n20\n0\n30\n7\n70\n1\n"
                           "0\nVERTEX\n8\nL\n10\n1\n20\n2\n30\n3\n42\n0.5\n70\n32\n"
                           "0\nVERTEX\n8\nL\n10\n4\n20\n5\n"
                           "0\nSEQEND\n"
                           "0\nPOLYLINE\n0\nVERTEX\n10\n9\n0\nSEQEND\n0\nLINE\n"));
    ASSERT_EQ(r.model.ModelLwPolylines.size(), 2u);
    EXPECT_EQ(r.model.ModelLwPolylines[0].ihand, 0);
    // The 70 = 32 of the first VERTEX belongs to the vertex and must not replace the flag 1 of its
    // polyline.
    EXPECT_EQ(r.model.ModelLwPolylines[0].code70, 1);
    EXPECT_EQ(r.model.ModelLwPolylines[1].ihand, 1);
    ASSERT_EQ(r.model.ModelLwVertices.size(), 3u);
    const TLwpVer& a = r.model.ModelLwVertices[0];
    EXPECT_EQ(a.ihand, 0);
    EXPECT_EQ(a.code10, (TAcadPoint{1, 2, 3}));
    EXPECT_EQ(a.code42, 0.5);
    EXPECT_EQ(r.model.ModelLwVertices[1].ihand, 0);
    // A classic vertex has its own z, 0 when group 30 is missing. The 7 in the header of the
    // polyline is not passed on to it.
    EXPECT_EQ(r.model.ModelLwVertices[1].code10, (TAcadPoint{4, 5, 0}));
    EXPECT_EQ(r.model.ModelLwVertices[2].ihand, 1);
    EXPECT_EQ(r.model.ModelLines.size(), 1u);
}

// Each group 10 starts a new vertex, and 20 and 42 belong to the latest one. The 20 = 99 ahead of
// the first group 10 has no vertex to go to and leaves no trace.
TEST(ReaderEntities, LightweightPolylineVertices) {
    Loaded r;
    LoadText(r, Drawing("0\nLWPOLYLINE\n10\n1\n20\n1\n",
                        "0\nLWPOLYLINE\n20\n99\n38\n5\n70\n1\n90\n3\n"
                        "10\n1\n20\n2\n42\n-1\n10\n3\n20\n4\n30\n8\n10\n5\n20\n6\n"
                        "0\nLWPOLYLINE\n10\n7\n20\n8\n"));
    ASSERT_EQ(r.model.BlockLwPolylines.size(), 1u);
    EXPECT_EQ(r.model.BlockLwPolylines[0].bname, "B");
    ASSERT_EQ(r.model.BlockLwVertices.size(), 1u);
    // Block and model polylines are numbered separately, each from 0, so an index is valid only
    // together with the table it came from.
    EXPECT_EQ(r.model.BlockLwVertices[0].ihand, 0);

    ASSERT_EQ(r.model.ModelLwPolylines.size(), 2u);
    EXPECT_EQ(r.model.ModelLwPolylines[0].code38, 5);
    EXPECT_EQ(r.model.ModelLwPolylines[0].code70, 1);
    ASSERT_EQ(r.model.ModelLwVertices.size(), 4u);
    const auto& v = r.model.ModelLwVertices;
    EXPECT_EQ(v[0].code10, (TAcadPoint{1, 2, 5}));  // z is the elevation
    EXPECT_EQ(v[0].code42, -1);
    EXPECT_EQ(v[1].code10, (TAcadPoint{3, 4, 5}));  // group 30 not read
    EXPECT_EQ(v[2].code10, (TAcadPoint{5, 6, 5}));
    EXPECT_EQ(v[2].ihand, 0);
    EXPECT_EQ(v[3].ihand, 1);
    // The elevation 5 belonged to the polyline before. This one has no group 38, so its vertex
    // gets z 0.
    EXPECT_EQ(v[3].code10, (TAcadPoint{7, 8, 0}));
}

// The section decides where an INSERT goes: to the InsertAry of the block being read, or to
// ModelInserts. In a block, dimBlkName receives the name of that block, here B; in the model it
// stays empty.
TEST(ReaderEntities, InsertInsideABlockGoesToItsInsertAry) {
    Loaded r;
    LoadText(r, Drawing("0\nINSERT\n2\nInner\n10\n1\n20\n2\n0\nINSERT\n2\nOther\n",
                        "0\nINSERT\n2\nB\n8\nL2\n10\n3\n20\n4\n41\n2\n42\n3\n43\n4\n50\n90\n66\n1\n"
                        "210\n0\n"
                        "0\nATTRIB\n1\nvalue\n74\n1\n0\nSEQEND\n0\nINSERT\n2\nB\n"));
    ASSERT_EQ(r.model.BlockTable.size(), 1u);
    const auto& inner = r.model.BlockTable[0].InsertAry;
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner.capacity(), 2u);
    EXPECT_EQ(inner[0].name, "Inner");
    EXPECT_EQ(inner[0].dimBlkName, "B");
    EXPECT_EQ(inner[0].base, (TAcadPoint{1, 2, 0}));
    // Missing scale groups mean 1 on each axis. A default of 0 would collapse the inserted block
    // to a point.
    EXPECT_EQ(inner[0].scale, (TAcadPoint{1, 1, 1}));
    EXPECT_EQ(inner[1].name, "Other");

    ASSERT_EQ(r.model.ModelInserts.size(), 2u);
    const TInsertBlk& ins = r.model.ModelInserts[0];
    EXPECT_EQ(ins.name, "B");
    EXPECT_EQ(ins.dimBlkName, "");
    EXPECT_EQ(ins.scale, (TAcadPoint{2, 3, 4}));
    EXPECT_EQ(ins.rotate, 90);
    EXPECT_EQ(ins.code66, 1);
    EXPECT_EQ(ins.code210, kDefaultExtrusion);  // not read for INSERT
    EXPECT_EQ(ins.color, 2);
    // The ATTRIB after an INSERT becomes a text row of its own, and the INSERT that follows SEQEND
    // is read as a second one.
    ASSERT_EQ(r.model.ModelTexts.size(), 1u);
    EXPECT_EQ(r.model.ModelTexts[0].str, "value");
    EXPECT_EQ(r.model.ModelTexts[0].code73, 1);
}

// The model ELLIPSE gives only the z part of its extrusion, so x and y keep 0 and the result is
// (0, 0, -1). The DIMENSION gives none and keeps the default.
TEST(ReaderEntities, EllipseAndDimensionFields) {
    Loaded r;
    LoadText(r, Drawing("0\nELLIPSE\n10\n1\n",
                        "0\nELLIPSE\n10\n1\n20\n2\n11\n3\n21\n4\n40\n0.5\n41\n0.1\n42\n6.2\n"
                        "230\n-1\n"
                        "0\nDIMENSION\n2\n*D7\n10\n1\n16\n6\n26\n7\n36\n8\n40\n2\n50\n30\n51\n45\n"
                        "70\n33\n"));
    ASSERT_EQ(r.model.BlockEllipses.size(), 1u);
    EXPECT_EQ(r.model.BlockEllipses[0].bname, "B");
    const TEllipseBlk& e = r.model.ModelEllipses.at(0);
    EXPECT_EQ(e.center, (TAcadPoint{1, 2, 0}));
    EXPECT_EQ(e.endpoint, (TAcadPoint{3, 4, 0}));
    EXPECT_EQ(e.henpei, 0.5);
    EXPECT_EQ(e.kaisi, 0.1);
    EXPECT_EQ(e.owari, 6.2);
    EXPECT_EQ(e.code210, (TAcadPoint{0, 0, -1}));
    const TDimensionBlk& d = r.model.ModelDimensions.at(0);
    EXPECT_EQ(d.dimblkName, "*D7");
    EXPECT_EQ(d.p0.x, 1);
    // Groups 16, 26 and 36 are the x, y and z of a single point, following the usual step of ten
    // from axis to axis.
    EXPECT_EQ(d.P6, (TAcadPoint{6, 7, 8}));
    EXPECT_EQ(d.code40, 2);
    EXPECT_EQ(d.code50, 30);
    EXPECT_EQ(d.code51, 45);
    EXPECT_EQ(d.dimtype, 33);
    EXPECT_EQ(d.code210, kDefaultExtrusion);
}

TEST(ReaderEntities, OpenPolylineTakesThePairsOfLaterKinds) {
    // The POLYLINE never meets VERTEX, so it stays open: LINE comes before
    // it and gets its own pairs, TEXT comes after it and loses them to it.
    Loaded r;
    LoadText(r, InEntities("0\nPOLYLINE\n8\nP\n"
                           "0\nLINE\n8\nL\n62\n2\n"
                           "0\nTEXT\n8\nT\n1\nhello\n62\n4\n"
                           "0\nSEQEND\n"));
    ASSERT_EQ(r.model.ModelLwPolylines.size(), 1u);
    // P was the layer at the start. The pairs meant for the TEXT replaced it with T, and the
    // colour 4 came the same way.
    EXPECT_EQ(r.model.ModelLwPolylines[0].layer, "T");
    EXPECT_EQ(r.model.ModelLwPolylines[0].color, 4);
    ASSERT_EQ(r.model.ModelLines.size(), 1u);
    EXPECT_EQ(r.model.ModelLines[0].layer, "L");
    EXPECT_EQ(r.model.ModelLines[0].color, 2);
    EXPECT_TRUE(r.model.ModelTexts.empty());  // its content went nowhere: dropped
}

// Starting a second text closes the first, and the check for empty content has to run at that
// moment too, not only when another kind follows. SEQEND then closes the polyline, so the LINE is
// read as usual.
TEST(ReaderEntities, TextStillOpenWhenTheNextStartsIsClosedFirst) {
    // Both texts lose their content to the open POLYLINE; neither may stay
    // behind as an empty row.
    Loaded r;
    LoadText(r, InEntities("0\nPOLYLINE\n0\nTEXT\n1\na\n0\nTEXT\n1\nb\n0\nSEQEND\n0\nLINE\n"));
    EXPECT_TRUE(r.model.ModelTexts.empty());
    EXPECT_EQ(r.model.ModelLwPolylines.size(), 1u);
    EXPECT_EQ(r.model.ModelLines.size(), 1u);
}

// An entity left open by a block would go on taking pairs in the next section, as the open
// POLYLINE above does with a TEXT.
TEST(ReaderEntities, PolylineEndsWithItsBlock) {
    // No SEQEND before ENDBLK: the block's polyline and its vertices end
    // there, and nothing of ENTITIES goes to them.
    Loaded r;
    LoadText(r, Drawing("0\nPOLYLINE\n8\nL2\n0\nVERTEX\n10\n1\n20\n2\n",
                        "0\nLINE\n8\nL3\n10\n5\n20\n6\n0\nTEXT\n8\nL4\n1\nt\n"));
    ASSERT_EQ(r.model.BlockLwPolylines.size(), 1u);
    EXPECT_EQ(r.model.BlockLwPolylines[0].layer, "L2");
    ASSERT_EQ(r.model.BlockLwVertices.size(), 1u);
    EXPECT_EQ(r.model.BlockLwVertices[0].code10, (TAcadPoint{1, 2, 0}));
    EXPECT_TRUE(r.model.ModelLwVertices.empty());
    ASSERT_EQ(r.model.ModelTexts.size(), 1u);
    // Colour 4 is that of L4, which shows that the TEXT received its own layer and did not lose it
    // to the polyline of the block.
    EXPECT_EQ(r.model.ModelTexts[0].color, 4);
}

// Enough rows to make a growing vector reallocate many times, which would normally leave spare
// capacity. The last row is checked as well, so that trimming or a final partial step cannot lose
// it.
TEST(ReaderEntities, TablesHoldExactlyTheirRows) {
    std::string lines;
    for (int i = 0; i < 2500; ++i) lines += "0\nLINE\n8\n0\n10\n" + std::to_string(i) + "\n";
    Loaded r;
    LoadText(r, InEntities(lines));
    ASSERT_EQ(r.model.ModelLines.size(), 2500u);
    EXPECT_EQ(r.model.ModelLines.capacity(), 2500u);
    EXPECT_EQ(r.model.ModelLines[2499].st.x, 2499);
    // A kind that does not occur in the drawing must not reserve any memory.
    EXPECT_EQ(r.model.ModelCircles.capacity(), 0u);
    // The 2500 lookups of layer 0 all find the same row and add no second one.
    EXPECT_EQ(r.model.LayerTable.size(), 1u);
}

}  // namespace
}  // namespace selvane
