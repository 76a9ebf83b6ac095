// The frame of the reader: sections, tables, blocks, progress, failing pairs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <new>
#include <string>
#include <vector>

#include "dxf/reader.h"
#include "model/growth.h"
#include "reader_fixture.h"

namespace selvane {
namespace {

using ::testing::ElementsAre;
using testing::InEntities;
using testing::Loaded;
using testing::LoadFile;
using testing::LoadText;
using testing::RecordingProgress;
using testing::TempFile;

// Checks how the reader turns sections, tables, blocks and entities into model rows, and how it
// reports the version, precision, progress and failed pairs. Tests load a small text into a Loaded
// and compare the rows with the values written in it. This text is a complete TABLES section
// without an end marker, so that a test can put it before other sections and have its layers known
// when entities are closed and their colours looked up. The last tests call LoadDxf directly to
// pass a LineRoom, and use RowDump to compare a small file with a large one.
constexpr char kLayers[] = R"(0
SECTION
2
TABLES
0
TABLE
2
LAYER
70
4
0
LAYER
2
Walls
70
0
62
3
6
dashed
0
LAYER
2
Frozen
70
1
62
5
0
LAYER
2
Off
70
0
62
-4
0
LAYER
2
Locked
70
4
62
2
0
ENDTAB
0
ENDSEC
)";

TEST(ReaderFrame, LayerRowsKeepColourFlagsLinetypeAndVisibility) {
    Loaded r;
    LoadText(r, std::string(kLayers) + "0\nEOF\n");
    // Four rows and not five: the default layer is added only when it is needed, not next to
    // layers the file brings.
    ASSERT_EQ(r.model.LayerTable.size(), 4u);
    struct Expect {
        const char* name;
        int16 color;
        int16 code70;
        bool visible;
    };
    // The colour keeps its sign when a layer is off, so -4 is stored and visible carries the
    // result. In code70 only bit 1 hides a layer here: the value 4 of Locked leaves it visible.
    const Expect expected[] = {
        {"Walls", 3, 0, true},
        {"Frozen", 5, 1, false},  // bit 1: frozen
        {"Off", -4, 0, false},    // negative colour: switched off
        {"Locked", 2, 4, true},   // locked layers are still shown
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        const TLayer& row = r.model.LayerTable[i];
        EXPECT_EQ(row.Name, expected[i].name);
        EXPECT_EQ(row.color, expected[i].color);
        EXPECT_EQ(row.code70, expected[i].code70);
        EXPECT_EQ(row.visible, expected[i].visible);
    }
    // Linetype names are stored in capitals, and a layer without group 6 gets CONTINUOUS.
    EXPECT_EQ(r.model.LayerTable[0].ltype, "DASHED");
    EXPECT_EQ(r.model.LayerTable[1].ltype, "CONTINUOUS");
    EXPECT_TRUE(r.status.empty());
}

// An ENTITIES section without any entity is enough to get this row, so it does not depend on an
// entity asking for a layer.
TEST(ReaderFrame, DrawingWithoutLayersGetsTheDefaultLayerRow) {
    Loaded r;
    LoadText(r, InEntities(""));
    ASSERT_EQ(r.model.LayerTable.size(), 1u);
    const TLayer& row = r.model.LayerTable[0];
    EXPECT_EQ(row.Name, "0");
    EXPECT_EQ(row.color, 7);
    EXPECT_EQ(row.code70, 0);
    EXPECT_EQ(row.ltype, "CONTINUOUS");
    EXPECT_TRUE(row.visible);
}

TEST(ReaderFrame, VersionIsTheFirstGroupOneAfterAcadver) {
    struct Case {
        const char* name;
        const char* dxf;
        const char* version;
    };
    // In the first case the group 1 of $X comes later and must not replace AC1015. The second
    // holds the same pairs outside HEADER, where they mean nothing. The third has blanks around
    // both the code and the value, and both lines are trimmed.
    const Case cases[] = {
        {"header", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$X\n1\nAC9999\n0\nENDSEC\n",
         "AC1015"},
        {"no header", "0\nSECTION\n2\nENTITIES\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n", ""},
        {"value trimmed", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n  1\n  AC1032  \n0\nENDSEC\n",
         "AC1032"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded r;
        LoadText(r, c.dxf);
        EXPECT_EQ(r.version, c.version);
    }
}

// $LUPREC, the decimals the drawing shows lengths with: only its own group
// 70 in the header, 0 to 8; anything else leaves it unknown and never fails
// the read.
TEST(ReaderFrame, LinearPrecisionIsTheHeadersLuprec) {
    // Builds a whole file with the given variables at the end of its header. The line entity after
    // it lets a case show that an odd variable does not stop the read.
    const auto header = [](const std::string& variables) {
        return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n" + variables +
               "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"
               "0\nENDSEC\n0\nEOF\n";
    };
    struct Case {
        const char* name;
        std::string dxf;
        int precision;
    };
    // A precision counts only in a group 70 directly under $LUPREC. The 2 of $LUNITS is not taken
    // over when $LUPREC has just a group 40, and the 1 of $AUPREC does not replace the 6 read
    // before it. -1 stands for unknown.
    const Case cases[] = {
        {"given", header("9\n$LUPREC\n70\n4\n"), 4},
        {"none", header(""), -1},
        {"zero", header("9\n$LUPREC\n70\n     0\n"), 0},
        {"beyond eight", header("9\n$LUPREC\n70\n9\n"), -1},
        {"not a number", header("9\n$LUPREC\n70\nfour\n"), -1},
        {"another variable's 70", header("9\n$LUNITS\n70\n2\n9\n$LUPREC\n40\n3\n"), -1},
        {"after others", header("9\n$LUNITS\n70\n2\n9\n$LUPREC\n70\n6\n9\n$AUPREC\n70\n1\n"), 6},
        {"outside the header", InEntities("0\nLINE\n9\n$LUPREC\n70\n3\n"), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded r;
        LoadText(r, c.dxf);
        // The text "four" would be a failed pair in an integer group of an entity, but here the
        // read must still reach the end.
        EXPECT_TRUE(r.outcome.ReadToEnd()) << r.status;
        EXPECT_EQ(r.model.LinearPrecision, c.precision);
    }
    // A second read starts without the first one's.
    Loaded r;
    LoadText(r, header("9\n$LUPREC\n70\n4\n"));
    LoadText(r, header(""));
    EXPECT_EQ(r.model.LinearPrecision, -1);
}

TEST(ReaderFrame, CommaDecimalStopsReadingWithLineNumbers) {
    // 61 pairs before the failing one, so it stands on lines 123 and 124.
    std::string dxf = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 9; ++i) dxf += "0\nLINE\n8\n0\n10\n1\n20\n2\n11\n3\n21\n4\n";
    dxf += "0\nLINE\n8\n0\n10\n1\n20\n2\n11\n3\n";
    // The blank before 10 is there on purpose: the report shows the code without it.
    dxf += " 10\n1,5\n";  // pair 62
    // None of this may be read. The 21 would set the end's y to 4 and the LINE would add an
    // eleventh row.
    dxf += "21\n4\n0\nLINE\n0\nENDSEC\n0\nEOF\n";
    Loaded r;
    LoadText(r, dxf);
    EXPECT_EQ(r.status, "123:10/124:1,5");
    ASSERT_EQ(r.messages.shown.size(), 1u);
    EXPECT_EQ(r.messages.shown[0].first, "DxfReport");
    EXPECT_EQ(r.messages.shown[0].second, "drawing.dxf\n123 行=10\n124 行=1,5");
    // What was read stays; the open line stays as it was (its colour unresolved).
    ASSERT_EQ(r.model.ModelLines.size(), 10u);
    // The ninth line was closed by the start of the tenth, so its 256 had already become 7, the
    // colour of the default layer.
    EXPECT_EQ(r.model.ModelLines[8].color, 7);
    EXPECT_EQ(r.model.ModelLines[9].color, 256);
    EXPECT_EQ(r.model.ModelLines[9].ed.x, 3);
    EXPECT_EQ(r.model.ModelLines[9].ed.y, 0);
    EXPECT_EQ(r.model.LayerTable.size(), 1u);
}

TEST(ReaderFrame, CodeLineThatIsNotANumberMatchesNothing) {
    // Each code line is tried with a value that would set x (group 10),
    // the colour (62) or start a CIRCLE (0) if it were taken for that code.
    const char* const codeLines[] = {
        "abc",
        "12x",
        "10.0",
        // 2^64, 2^64 + 10, 2^65 + 62: beyond 64 bits, not wrapped to 0, 10, 62.
        "18446744073709551616",
        "18446744073709551626",
        "36893488147419103294",
    };
    for (const std::string code : codeLines) {
        SCOPED_TRACE(code);
        Loaded r;
        // Each code is used twice, since one value cannot reveal every mistake: 5 would change x
        // or the colour, while CIRCLE would start an entity if the code were taken for 0.
        LoadText(r, InEntities("0\nLINE\n62\n3\n" + code + "\n5\n" + code + "\nCIRCLE\n"));
        // An unreadable code skips its pair silently, whereas an unreadable number under a known
        // code ends the read.
        EXPECT_TRUE(r.status.empty());
        ASSERT_EQ(r.model.ModelLines.size(), 1u);
        EXPECT_EQ(r.model.ModelLines[0].color, 3);
        EXPECT_EQ(r.model.ModelLines[0].st.x, 0);
        EXPECT_TRUE(r.model.ModelCircles.empty());
    }
}

TEST(ReaderFrame, ProgressOfA1024ByteFileStepsEverySecondPair) {
    // e = 1024 * 65 div 1024 = 65, s = 65 div 50 + 1 = 2.
    std::string dxf;
    for (int i = 0; i < 64; ++i) dxf += "999\ncomment 16b\n";  // 16 bytes a pair
    ASSERT_EQ(dxf.size(), 1024u);
    TempFile file(dxf);
    Loaded r;
    RecordingProgress progress;
    LoadFile(r, file.path(), TextEncoding::Utf8(), &progress);
    // With a step on every second pair, the 64 pairs give 64 / 2 = 32 steps.
    EXPECT_EQ(progress.steps, 32);
    // Steps are counted apart from these calls, so the list shows just the frame around them: back
    // to 0, the range, and back to 0 at the end.
    EXPECT_THAT(progress.calls, ElementsAre("pos 0", "max 50", "pos 0"));
}

TEST(ReaderFrame, EntitiesOutsideBlocksAndEntitiesAreNotRead) {
    Loaded r;
    // The entities stand in TABLES and OBJECTS, so they are passed over without a fault.
    LoadText(r,
             "0\nSECTION\n2\nTABLES\n0\nLINE\n8\n0\n0\nENDSEC\n"
             "0\nSECTION\n2\nOBJECTS\n0\nCIRCLE\n40\n1\n0\nTEXT\n1\nx\n0\nENDSEC\n0\nEOF\n");
    EXPECT_TRUE(r.model.ModelLines.empty());
    EXPECT_TRUE(r.model.ModelCircles.empty());
    EXPECT_TRUE(r.model.ModelTexts.empty());
    EXPECT_TRUE(r.status.empty());
}

TEST(ReaderFrame, SameEntityInABlockAndInEntitiesLandsInTwoSets) {
    Loaded r;
    LoadText(r, R"(0
SECTION
2
BLOCKS
0
BLOCK
8
0
2
Door
10
5
20
6
30
0
0
LINE
8
0
10
1
0
ENDBLK
0
BLOCK
2
Empty
0
ENDBLK
0
ENDSEC
0
SECTION
2
ENTITIES
0
LINE
8
0
10
2
0
ENDSEC
0
EOF
)");
    // A block gets its row even when it holds no entities, as Empty does.
    ASSERT_EQ(r.model.BlockTable.size(), 2u);
    EXPECT_EQ(r.model.BlockTable[0].name, "Door");
    EXPECT_EQ(r.model.BlockTable[0].layer, "0");
    EXPECT_EQ(r.model.BlockTable[0].base, (TAcadPoint{5, 6, 0}));
    EXPECT_EQ(r.model.BlockTable[1].name, "Empty");
    ASSERT_EQ(r.model.BlockLines.size(), 1u);
    // Rows of a block carry its name, which ties them to the block. Rows from ENTITIES have an
    // empty bname.
    EXPECT_EQ(r.model.BlockLines[0].bname, "Door");
    EXPECT_EQ(r.model.BlockLines[0].st.x, 1);
    ASSERT_EQ(r.model.ModelLines.size(), 1u);
    EXPECT_EQ(r.model.ModelLines[0].bname, "");
    EXPECT_EQ(r.model.ModelLines[0].st.x, 2);
}

// The second block has a layer but no group 2. The name of the block before it must not stick, or
// its line would seem to belong to First.
TEST(ReaderFrame, BlockWithoutANameGivesItsRowsNoName) {
    Loaded r;
    LoadText(r,
             "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nFirst\n0\nENDBLK\n0\nBLOCK\n8\n0\n"
             "0\nLINE\n0\nENDBLK\n0\nENDSEC\n0\nEOF\n");
    ASSERT_EQ(r.model.BlockTable.size(), 2u);
    EXPECT_EQ(r.model.BlockTable[1].name, "");
    ASSERT_EQ(r.model.BlockLines.size(), 1u);
    EXPECT_EQ(r.model.BlockLines[0].bname, "");
}

TEST(ReaderFrame, EndsecClosesTheLastEntity) {
    Loaded r;
    // The line is the last entity, so no further entity closes it. ENDSEC has to do that, or the
    // colour would stay 256.
    LoadText(r, std::string(kLayers) + InEntities("0\nLINE\n8\nWalls\n62\n256\n10\n1\n"));
    ASSERT_EQ(r.model.ModelLines.size(), 1u);
    EXPECT_EQ(r.model.ModelLines[0].color, 3);  // BYLAYER took Walls' colour
}

TEST(ReaderFrame, EndblkClosesTheLastEntityOfTheBlock) {
    Loaded r;
    // The circle has no group 62 at all and still takes colour 3 from Walls, so a missing colour
    // is treated like 256.
    LoadText(r, std::string(kLayers) +
                    "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n0\nCIRCLE\n8\nWalls\n0\nENDBLK\n"
                    "0\nENDSEC\n0\nEOF\n");
    ASSERT_EQ(r.model.BlockCircles.size(), 1u);
    EXPECT_EQ(r.model.BlockCircles[0].color, 3);
}

TEST(ReaderFrame, ViewRows) {
    Loaded r;
    LoadText(r, R"(0
SECTION
2
TABLES
0
TABLE
2
VIEW
0
VIEW
2
Front
10
1.5
20
2.5
40
30
41
40
70
1
0
VIEW
2
Top
0
ENDTAB
0
ENDSEC
0
EOF
)");
    ASSERT_EQ(r.model.ViewTable.size(), 2u);
    const TViewTbl& v = r.model.ViewTable[0];
    EXPECT_EQ(v.name, "Front");
    // These values have exact binary forms, so they can be compared without a tolerance. No group
    // 30 is given, and z stays 0.
    EXPECT_EQ(v.center, (TAcadPoint{1.5L, 2.5L, 0}));
    EXPECT_EQ(v.height, 30);
    EXPECT_EQ(v.width, 40);
    EXPECT_EQ(v.code70, 1);
    EXPECT_EQ(r.model.ViewTable[1].name, "Top");
    // The table is cut to its two rows once reading is over, with no spare room left.
    EXPECT_EQ(r.model.ViewTable.capacity(), 2u);
}

// A missing file is not treated as a fault: the status is empty, as after a complete read, and no
// box appears. The model is still cleared and given its default layer, so rows of an earlier
// drawing cannot pass for this one.
TEST(ReaderFrame, MissingFileReadsNothingAndSaysNothing) {
    Loaded r;
    r.model.ModelLines.resize(3);  // from an earlier drawing
    LoadFile(r, "/nonexistent-folder/none.dxf");
    EXPECT_TRUE(r.status.empty());
    EXPECT_TRUE(r.version.empty());
    EXPECT_TRUE(r.messages.shown.empty());
    EXPECT_TRUE(r.model.ModelLines.empty());
    ASSERT_EQ(r.model.LayerTable.size(), 1u);
    EXPECT_EQ(r.model.LayerTable[0].Name, "0");
}

TEST(ReaderFrame, ASecondLoadStartsFromScratch) {
    TempFile first(std::string(kLayers) + InEntities("0\nLINE\n8\nWalls\n"));
    TempFile second(InEntities("0\nCIRCLE\n8\n0\n"));
    Loaded r;
    LoadFile(r, first.path());
    ASSERT_EQ(r.model.ModelLines.size(), 1u);
    LoadFile(r, second.path());
    EXPECT_TRUE(r.model.ModelLines.empty());
    EXPECT_EQ(r.model.ModelCircles.size(), 1u);
    // The second file has no TABLES section, so any of the four layers found here would come from
    // the first load.
    ASSERT_EQ(r.model.LayerTable.size(), 1u);  // added by the circle's colour lookup
    EXPECT_EQ(r.model.LayerTable[0].Name, "0");
}

TEST(ReaderFrame, ProgressIsLeftAtZeroAfterAFailure) {
    TempFile file(InEntities("0\nLINE\n10\nx\n"));
    Loaded r;
    RecordingProgress progress;
    LoadFile(r, file.path(), TextEncoding::Utf8(), &progress);
    EXPECT_EQ(r.status, "7:10/8:x");
    ASSERT_FALSE(progress.calls.empty());
    EXPECT_EQ(progress.calls.back(), "pos 0");
    // Position is checked as well as the last call, because StepIt moves the position without
    // adding to calls.
    EXPECT_EQ(progress.Position(), 0);
}

// The lines table may keep room for the rows the passes append. The answer is
// asked once the other tables are in; one that fails or cannot be had leaves
// the table exact, and the rows are the same in every case.
TEST(ReaderFrame, LinesKeepTheRoomAskedForAndNothingElseChanges) {
    TempFile file(InEntities("0\nLINE\n10\n1\n0\nCIRCLE\n40\n2\n0\nLINE\n10\n3\n"));
    struct Case {
        const char* what;
        LineRoom room;
        std::size_t capacity;
    };
    // Written by the callback of the "five" case. It is declared before the table because the
    // callback holds a reference to it.
    std::size_t circlesSeen = 0;
    // An empty LineRoom asks for nothing, so the capacity equals the 2 rows. With five the
    // capacity is 2 + 5 = 7. The last two cases, an exception from the callback and a size that no
    // vector can hold, must fall back to 2 without spoiling the read.
    const Case cases[] = {
        {"none", {}, 2},
        {"five",
         [&](const DrawingModel& m) {
             circlesSeen = m.ModelCircles.size();
             return std::size_t{5};
         },
         7},
        {"throws", [](const DrawingModel&) -> std::size_t { throw std::bad_alloc(); }, 2},
        {"beyond memory",
         [](const DrawingModel&) { return std::numeric_limits<std::size_t>::max() / 4; }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawingModel model;
        ReadOutcome outcome;
        LoadDxf(model, file.path(), nullptr, nullptr, outcome, TextEncoding::Utf8(),
                KindScope::Compared, c.room);
        EXPECT_EQ(OutcomeWord(outcome), "");  // read to the end
        ASSERT_EQ(model.ModelLines.size(), 2u);
        EXPECT_EQ(model.ModelLines.capacity(), c.capacity);
        EXPECT_EQ(model.ModelLines[0].st.x, 1);
        EXPECT_EQ(model.ModelLines[1].st.x, 3);
        ASSERT_EQ(model.ModelCircles.size(), 1u);
        EXPECT_EQ(model.ModelCircles[0].hankei, 2);
    }
    EXPECT_EQ(circlesSeen, 1u);  // asked after the circles were in
}

// The rows of every kind, block and model, with what tells them apart.
std::vector<std::string> RowDump(const DrawingModel& m) {
    std::vector<std::string> rows;
    // Leaves out z and prints six decimals, which is enough for the short coordinates used here.
    const auto point = [](const TAcadPoint& p) {
        return std::to_string(static_cast<double>(p.x)) + "," +
               std::to_string(static_cast<double>(p.y));
    };
    for (const auto* lines : {&m.BlockLines, &m.ModelLines}) {
        for (const TAcadLineBlk& r : *lines) {
            rows.push_back("line " + r.bname + " " + r.layer + " " + point(r.st) + " " +
                           point(r.ed) + " " + std::to_string(r.color));
        }
    }
    for (const TCircleBlk& r : m.ModelCircles) {
        rows.push_back("circle " + point(r.center) + " " + std::to_string(r.hankei));
    }
    for (const TLwpBlk& r : m.ModelLwPolylines) {
        rows.push_back("polyline " + r.layer + " " + std::to_string(r.ihand));
    }
    for (const TLwpVer& r : m.ModelLwVertices) {
        // The ihand of a vertex is its link to the polyline, so a wrong link in the large read
        // shows up as a different row.
        rows.push_back("vertex " + std::to_string(r.ihand) + " " + point(r.code10) + " " +
                       std::to_string(r.code42));
    }
    for (const TTextBlk& r : m.ModelTexts) rows.push_back("text " + r.str);
    return rows;
}

// A file large enough to be read straight into the model's tables gives the
// rows the small one does, in the same order: an empty text dropped between
// kept ones, vertices after their polyline, block rows apart from model rows.
TEST(ReaderFrame, ALargeFileIsReadInPlaceWithTheSameRows) {
    // Gives 8 model rows: two lines, one circle, one polyline with two vertices and two texts.
    // With the line in the block that makes the 9 rows expected below.
    const std::string entities =
        "0\nLINE\n8\nA\n10\n1\n20\n2\n11\n3\n21\n4\n"
        "0\nTEXT\n1\nfirst\n"
        "0\nTEXT\n10\n5\n"  // no content: dropped
        "0\nLWPOLYLINE\n8\nB\n90\n2\n10\n0\n20\n0\n42\n0.5\n10\n6\n20\n0\n"
        "0\nCIRCLE\n10\n7\n20\n8\n40\n9\n"
        "0\nTEXT\n1\nlast\n"
        "0\nLINE\n62\n3\n10\n-1\n20\n-2\n";
    const std::string blocks =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB1\n10\n0\n20\n0\n"
        "0\nLINE\n10\n10\n20\n20\n0\nENDBLK\n0\nENDSEC\n";
    std::string padding = "0\nSECTION\n2\nHEADER\n";
    // Each piece adds 1014 bytes. Header variables produce no rows, so the large file differs from
    // the small one in size alone.
    const std::string pad = "9\n$PADDING\n1\n" + std::string(1000, 'x') + "\n";
    while (padding.size() < kLargeDrawingBytes) padding += pad;
    padding += "0\nENDSEC\n";

    Loaded small;
    LoadText(small, blocks + InEntities(entities));
    ASSERT_EQ(small.status, "");
    TempFile largeFile(padding + blocks + InEntities(entities));
    Loaded large;
    int roomAsked = 0;
    // Counts its calls. If the 5 were used, the large model's line table would be laid out by this
    // answer and not by the room reserved for reading in place.
    const LineRoom room = [&](const DrawingModel&) {
        ++roomAsked;
        return std::size_t{5};
    };
    LoadDxf(large.model, largeFile.path(), nullptr, nullptr, large.outcome, TextEncoding::Utf8(),
            KindScope::Compared, room);
    ASSERT_EQ(OutcomeWord(large.outcome), "");

    const std::vector<std::string> rows = RowDump(small.model);
    // The count guards the comparison after it: two empty dumps would also be equal.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(RowDump(large.model), rows);
    // The small read trims the table to its 2 lines, while the large one keeps the room it
    // reserved beforehand, far more than the 2 + 5 = 7 the callback would give.
    EXPECT_EQ(small.model.ModelLines.capacity(), 2u);
    EXPECT_GT(large.model.ModelLines.capacity(), 1000u);  // read in place
    EXPECT_EQ(roomAsked, 0);                              // the reserve is the room
}

}  // namespace
}  // namespace selvane
