// The kinds read only when every visible kind is (KindScope::All): what each
// becomes among the four compared primitives, and that moving one is a
// difference under All and none under the compared scope.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "compare/diff_lists.h"
#include "compare/engine.h"
#include "geometry/geometry.h"
#include "load/load_drawing.h"
#include "tests/support/self_compare.h"

namespace selvane {
namespace {

namespace fs = std::filesystem;

std::string Num(double v) {
    std::string s = std::to_string(v);
    return s;
}

// A drawing with $DIMTXT 2.5, one layer, the given block definitions and
// entities.
std::string Dxf(const std::string& entities, const std::string& blocks = "") {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DIMTXT\n40\n2.5\n0\nENDSEC\n"
           "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n0\n62\n7\n0\nENDTAB\n"
           "0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" +
           blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

std::string Block(const std::string& name, const std::string& entities) {
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n3\n" + name + "\n" +
           entities + "0\nENDBLK\n8\n0\n";
}

std::string Insert(const std::string& name, double x, double y) {
    return "0\nINSERT\n8\n0\n2\n" + name + "\n10\n" + Num(x) + "\n20\n" + Num(y) + "\n30\n0\n";
}

std::string Point(double x, double y) {
    return "0\nPOINT\n8\n0\n10\n" + Num(x) + "\n20\n" + Num(y) + "\n30\n0\n";
}

// One kind's fixture, with its entity moved by d along x.
struct KindCase {
    const char* name;
    std::function<std::string(double d)> drawing;
    std::size_t lines, texts;
    // The first line's ends, or the first text's position and content.
    TAcadPoint st, ed;
    TLineShape shape;
    std::string text;
    double height;
};

const std::vector<KindCase>& Cases() {
    static const std::vector<KindCase> cases = {
        {"POINT",
         [](double d) { return Dxf(Point(3 + d, 4)); },
         1,
         0,
         {3, 4, 0},
         {3, 4, 0},
         TLineShape::Point,
         "",
         0},
        {"XLINE",
         [](double d) {
             return Dxf("0\nXLINE\n8\n0\n10\n" + Num(1 + d) +
                        "\n20\n2\n30\n0\n11\n0\n21\n2\n31\n0\n");
         },
         1,
         0,
         {1, 2, 0},
         {1, 3, 0},
         TLineShape::Infinite,
         "",
         0},
        {"RAY",
         [](double d) {
             return Dxf("0\nRAY\n8\n0\n10\n" + Num(1 + d) +
                        "\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n");
         },
         1,
         0,
         {1, 2, 0},
         {1.6L, 2.8L, 0},
         TLineShape::Ray,
         "",
         0},
        // Outlined as SOLID is: the triangle of its first three corners.
        // Outlined as SOLID is: the triangle of its first three corners.
        {"TRACE",
         [](double d) {
             return Dxf("0\nTRACE\n8\n0\n10\n" + Num(d) + "\n20\n0\n11\n" + Num(10 + d) +
                        "\n21\n0\n12\n" + Num(d) + "\n22\n5\n13\n" + Num(10 + d) + "\n23\n5\n");
         },
         3,
         0,
         {0, 0, 0},
         {10, 0, 0},
         TLineShape::Segment,
         "",
         0},
        {"TOLERANCE",
         [](double d) {
             return Dxf("0\nTOLERANCE\n8\n0\n3\nStandard\n10\n" + Num(5 + d) +
                        "\n20\n6\n30\n0\n1\n{\\Fgdt;j}%%v0.5%%vA^J{\\Fgdt;d}%%v0.1\n11\n1\n21\n0\n"
                        "31\n0\n");
         },
         0,
         1,
         {5, 6, 0},
         {},
         TLineShape::Segment,
         "{\\Fgdt;j} | 0.5 | A\\P{\\Fgdt;d} | 0.1",
         2.5},
        {"ATTDEF",
         [](double d) {
             return Dxf("0\nATTDEF\n8\n0\n10\n" + Num(7 + d) +
                        "\n20\n8\n30\n0\n40\n2\n1\nDEFAULT\n3\nPrompt\n2\nTAG1\n70\n0\n");
         },
         0,
         1,
         {7, 8, 0},
         {},
         TLineShape::Segment,
         "TAG1",
         2},
        // A 10 x 5 pixel image without a clip boundary: its whole rectangle.
        {"IMAGE",
         [](double d) {
             return Dxf("0\nIMAGE\n8\n0\n10\n" + Num(d) +
                        "\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n0\n22\n1\n32\n0\n13\n10\n23\n5\n"
                        "70\n7\n");
         },
         4,
         0,
         {0, 0, 0},
         {10, 0, 0},
         TLineShape::Segment,
         "",
         0},
        // A 1 x 1 pixel wipeout two units wide clipped by a triangle; pixel y
        // runs down from the top, so (-0.5, 0.5) is the lower-left corner.
        {"WIPEOUT",
         [](double d) {
             return Dxf("0\nWIPEOUT\n8\n0\n10\n" + Num(d) +
                        "\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n12\n0\n22\n2\n32\n0\n13\n1\n23\n1\n"
                        "70\n7\n71\n2\n91\n4\n14\n-0.5\n24\n0.5\n14\n0.5\n24\n0.5\n14\n-0.5\n24\n"
                        "-0.5\n14\n-0.5\n24\n0.5\n");
         },
         3,
         0,
         {0, 0, 0},
         {2, 0, 0},
         TLineShape::Segment,
         "",
         0},
        // Clip rectangle (0,0)-(2,1), scaled by 2, turned by 90 degrees.
        {"PDFUNDERLAY",
         [](double d) {
             return Dxf("0\nPDFUNDERLAY\n8\n0\n10\n" + Num(10 + d) +
                        "\n20\n0\n30\n0\n41\n2\n42\n2\n43\n2\n50\n90\n280\n3\n11\n0\n21\n0\n11\n"
                        "2\n21\n1\n");
         },
         4,
         0,
         {10, 0, 0},
         {10, 4, 0},
         TLineShape::Segment,
         "",
         0},
        // The table's block holds its lines where they stand from its insertion point.
        {"ACAD_TABLE",
         [](double d) {
             return Dxf("0\nACAD_TABLE\n8\n0\n2\n*T1\n10\n" + Num(5 + d) +
                            "\n20\n5\n30\n0\n11\n1\n21\n0\n31\n0\n41\n0.5\n1\ncell\n",
                        Block("*T1", "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n"));
         },
         1,
         0,
         {5, 5, 0},
         {6, 5, 0},
         TLineShape::Segment,
         "",
         0},
        // Inside a block the kinds are placed by its references.
        {"POINT in a block",
         [](double d) { return Dxf(Insert("P", 10 + d, 10), Block("P", Point(1, 2))); },
         1,
         0,
         {11, 12, 0},
         {11, 12, 0},
         TLineShape::Point,
         "",
         0},
    };
    return cases;
}

class ScopeKinds : public ::testing::Test {
  protected:
    ScopeKinds() {
        dir_ =
            fs::temp_directory_path() /
            ("selvane-kinds-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    ~ScopeKinds() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    LoadResult Load(const std::string& bytes, DrawingSlot& slot, KindScope scope) {
        const fs::path p = dir_ / ("d" + std::to_string(n_++) + ".dxf");
        std::ofstream(p, std::ios::binary) << bytes;
        LoadOptions options;
        options.kinds = scope;
        return LoadDrawing(p.string(), slot, options);
    }
    // Differences of both lists between the drawing and the drawing moved by d.
    std::size_t Differences(const KindCase& c, double d, KindScope scope) {
        CompareSlots s;
        EXPECT_EQ(Load(c.drawing(0), s.Drawing1, scope).status, LoadStatus::Ok);
        EXPECT_EQ(Load(c.drawing(d), s.Drawing2, scope).status, LoadStatus::Ok);
        s.CompareRunning = true;
        CompareDrawings(s, 0.1);
        BuildDiffLists(s);
        return s.Drawing1Diffs.size() + s.Drawing2Diffs.size();
    }

  private:
    fs::path dir_;
    int n_ = 0;
};

void ExpectPoint(const TAcadPoint& got, const TAcadPoint& want) {
    EXPECT_NEAR(static_cast<double>(got.x), static_cast<double>(want.x), 1e-9);
    EXPECT_NEAR(static_cast<double>(got.y), static_cast<double>(want.y), 1e-9);
}

TEST_F(ScopeKinds, EachKindGivesItsPrimitivesUnderAllAndNoneUnderCompared) {
    for (const KindCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        DrawingSlot all;
        const LoadResult r = Load(c.drawing(0), all, KindScope::All);
        ASSERT_EQ(r.status, LoadStatus::Ok) << r.message;
        EXPECT_TRUE(r.notCompared.empty());
        ASSERT_EQ(all.Lines.size(), c.lines);
        ASSERT_EQ(all.Texts.size(), c.texts);
        EXPECT_EQ(all.Circles.size() + all.Arcs.size(), 0u);
        if (c.lines > 0) {
            ExpectPoint(all.Lines[0].st, c.st);
            ExpectPoint(all.Lines[0].ed, c.ed);
            EXPECT_EQ(all.Lines[0].shape, c.shape);
        } else {
            ExpectPoint(all.Texts[0].pt10, c.st);
            EXPECT_EQ(all.Texts[0].str, c.text);
            EXPECT_DOUBLE_EQ(all.Texts[0].code40, c.height);
        }

        DrawingSlot compared;
        ASSERT_EQ(Load(c.drawing(0), compared, KindScope::Compared).status, LoadStatus::Ok);
        EXPECT_EQ(compared.RowCount(), 0u);
    }
}

TEST_F(ScopeKinds, MovingEachKindIsADifferenceOnlyUnderAll) {
    for (const KindCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Differences(c, 0, KindScope::All), 0u);
        EXPECT_EQ(Differences(c, 1, KindScope::All), 2 * (c.lines + c.texts));
        EXPECT_EQ(Differences(c, 1, KindScope::Compared), 0u);
    }
}

// What the drawing shows of an ATTDEF: nothing when it is invisible, nothing
// inside a block (its references show ATTRIBs instead).
TEST_F(ScopeKinds, AttdefsThatDoNotShowGiveNoText) {
    const std::string invisible = "0\nATTDEF\n8\n0\n10\n1\n20\n1\n40\n2\n2\nHIDDEN\n70\n1\n";
    const std::string inBlock = Dxf(Insert("A", 0, 0), Block("A", invisible + Point(0, 0)));
    const std::string hiddenTag = Dxf(invisible);
    DrawingSlot a, b;
    ASSERT_EQ(Load(hiddenTag, a, KindScope::All).status, LoadStatus::Ok);
    EXPECT_EQ(a.RowCount(), 0u);
    ASSERT_EQ(Load(Dxf(Insert("A", 0, 0), Block("A",
                                                "0\nATTDEF\n8\n0\n10\n1\n20\n1\n40\n2\n2\n"
                                                "SHOWN\n70\n0\n")),
                   b, KindScope::All)
                  .status,
              LoadStatus::Ok);
    EXPECT_EQ(b.Texts.size(), 0u);
    DrawingSlot c;
    ASSERT_EQ(Load(inBlock, c, KindScope::All).status, LoadStatus::Ok);
    EXPECT_EQ(c.Lines.size(), 1u);
    EXPECT_EQ(c.Texts.size(), 0u);
}

// An underlay without a clip boundary has no size in the file: it gives no
// lines and is counted as left out.
TEST_F(ScopeKinds, UnderlayWithoutClipBoundaryIsCountedAsLeftOut) {
    DrawingSlot slot;
    const LoadResult r = Load(Dxf("0\nPDFUNDERLAY\n8\n0\n10\n1\n20\n1\n30\n0\n280\n2\n"
                                  "0\nDWFUNDERLAY\n8\n0\n10\n1\n20\n1\n30\n0\n280\n2\n"),
                              slot, KindScope::All);
    ASSERT_EQ(r.status, LoadStatus::Ok) << r.message;
    EXPECT_EQ(slot.RowCount(), 0u);
    EXPECT_EQ(r.notCompared, (NotCompared{{"DWFUNDERLAY", 1}, {"PDFUNDERLAY", 1}}));
}

// A zero-length LINE stays a segment under either scope: only POINT is a mark,
// and a mark does not match a zero-length line at the same place.
TEST_F(ScopeKinds, ZeroLengthLineStaysASegmentAndDiffersFromAPoint) {
    const std::string line = Dxf("0\nLINE\n8\n0\n10\n3\n20\n4\n11\n3\n21\n4\n");
    for (const KindScope scope : {KindScope::Compared, KindScope::All}) {
        DrawingSlot slot;
        ASSERT_EQ(Load(line, slot, scope).status, LoadStatus::Ok);
        ASSERT_EQ(slot.Lines.size(), 1u);
        EXPECT_EQ(slot.Lines[0].shape, TLineShape::Segment);
    }
    CompareSlots s;
    ASSERT_EQ(Load(line, s.Drawing1, KindScope::All).status, LoadStatus::Ok);
    ASSERT_EQ(Load(Dxf(Point(3, 4)), s.Drawing2, KindScope::All).status, LoadStatus::Ok);
    s.CompareRunning = true;
    CompareDrawings(s, 0.1);
    BuildDiffLists(s);
    EXPECT_EQ(s.Drawing1Diffs.size(), 1u);
    EXPECT_EQ(s.Drawing2Diffs.size(), 1u);
}

// Kinds the block pass places only when every visible kind is compared: in a
// block placed at (10,10), scaled by 2 and turned by 90 degrees, each gives
// its lines there under All; under Compared it gives none and stays named
// under not_compared, block ELLIPSEs, SOLIDs and TRACEs among them.
TEST_F(ScopeKinds, BlockContentOfEachKindIsPlacedUnderAllAndLeftOutUnderCompared) {
    // (x, y) in the block lands at (10 - 2y, 10 + 2x).
    auto placed = [](double x, double y) { return TAcadPoint{10 - 2 * y, 10 + 2 * x, 0}; };
    const double c10 = std::cos(10 * kPi / 180), s10 = std::sin(10 * kPi / 180);
    const std::string reference =
        "0\nINSERT\n8\n0\n2\nK\n10\n10\n20\n10\n30\n0\n41\n2\n42\n2\n43\n1\n50\n90\n";
    struct Case {
        const char* name;
        std::string content;      // of block K
        std::string otherBlocks;  // blocks K's content refers to
        std::size_t lines, texts;
        TAcadPoint st, ed;  // the first line, placed
        NotCompared leftOut;
    };
    const Case cases[] = {
        {"SPLINE: its control polygon",
         "0\nSPLINE\n8\n0\n70\n8\n71\n2\n72\n0\n73\n3\n10\n0\n20\n0\n30\n0\n10\n1\n20\n1\n30\n0\n"
         "10\n2\n20\n0\n30\n0\n",
         "",
         2,
         0,
         placed(0, 0),
         placed(1, 1),
         {{"SPLINE", 1}}},
        {"LEADER: its segments",
         "0\nLEADER\n8\n0\n76\n2\n10\n0\n20\n0\n30\n0\n10\n2\n20\n0\n30\n0\n",
         "",
         1,
         0,
         placed(0, 0),
         placed(2, 0),
         {{"LEADER", 1}}},
        {"3DFACE: its edges",
         "0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n12\n2\n22\n1\n32\n0\n"
         "13\n0\n23\n1\n33\n0\n",
         "",
         4,
         0,
         placed(0, 0),
         placed(2, 0),
         {{"3DFACE", 1}}},
        {"DIMENSION: its anonymous block at the block's origin",
         "0\nDIMENSION\n8\n0\n2\n*D1\n10\n5\n20\n5\n30\n0\n70\n0\n",
         "0\nBLOCK\n8\n0\n2\n*D1\n70\n1\n10\n0\n20\n0\n30\n0\n3\n*D1\n"
         "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n2\n21\n0\n0\nMTEXT\n8\n0\n10\n1\n20\n1\n40\n1\n1\n2\n"
         "0\nENDBLK\n8\n0\n",
         1,
         1,
         placed(0, 0),
         placed(2, 0),
         {{"DIMENSION", 1}}},
        {"ELLIPSE: the chain the ellipse pass makes",
         "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n40\n0.5\n41\n0\n"
         "42\n3.141592653589793\n",
         "",
         18,
         0,
         placed(2, 0),
         placed(2 * c10, s10),
         {{"ELLIPSE", 1}}},
        {"SOLID: the edges a model SOLID makes",
         "0\nSOLID\n8\n0\n10\n0\n20\n0\n11\n2\n21\n0\n12\n0\n22\n1\n13\n0\n23\n1\n",
         "",
         3,
         0,
         placed(0, 0),
         placed(2, 0),
         {{"SOLID", 1}}},
        {"TRACE: as a SOLID",
         "0\nTRACE\n8\n0\n10\n1\n20\n1\n11\n3\n21\n1\n12\n1\n22\n2\n13\n3\n23\n2\n",
         "",
         3,
         0,
         placed(1, 1),
         placed(3, 1),
         {{"TRACE", 1}}},
        {"HATCH elliptic-arc edge: as a block ELLIPSE",
         "0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\nSOLID\n70\n1\n71\n0\n"
         "91\n1\n92\n1\n93\n1\n72\n3\n10\n0\n20\n0\n11\n2\n21\n0\n40\n0.5\n50\n0\n51\n180\n73\n1\n"
         "97\n0\n75\n0\n76\n1\n98\n0\n",
         "",
         18,
         0,
         placed(2, 0),
         placed(2 * c10, s10),
         {{"HATCH", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string drawing = Dxf(reference, Block("K", c.content) + c.otherBlocks);
        DrawingSlot all;
        const LoadResult r = Load(drawing, all, KindScope::All);
        ASSERT_EQ(r.status, LoadStatus::Ok) << r.message;
        EXPECT_TRUE(r.notCompared.empty());
        ASSERT_EQ(all.Lines.size(), c.lines);
        EXPECT_EQ(all.Texts.size(), c.texts);
        EXPECT_EQ(all.Circles.size() + all.Arcs.size(), 0u);
        ExpectPoint(all.Lines[0].st, c.st);
        ExpectPoint(all.Lines[0].ed, c.ed);

        DrawingSlot compared;
        const LoadResult rc = Load(drawing, compared, KindScope::Compared);
        ASSERT_EQ(rc.status, LoadStatus::Ok) << rc.message;
        EXPECT_EQ(compared.RowCount(), 0u);
        EXPECT_EQ(rc.notCompared, c.leftOut);
    }
}

// Real drawings holding these kinds: the rows the full scope adds, by
// primitive, and each drawing compared with itself under it.
struct CorpusKinds {
    const char* file;
    std::size_t lines, circles, arcs, texts;  // added by the full scope
};

// Every kind the full scope adds is counted here, hatches, multilines and
// multileaders included (in the sample: 79 lines and 15 texts of those, the
// rest from points, tolerances, frames and tables, 3 lines of them the edges
// of a solid in a table's block, 3 circles and a text the table's cells place
// through its anonymous blocks; in the r14 example: 14 hatch lines, and 6
// edges of the two solids in a block its model places).

constexpr CorpusKinds kCorpusKinds[] = {
    {"acadsharp_sample_AC1015_ascii.dxf", 163, 3, 0, 38},
    {"libredwg_example_r14.dxf", 168, 0, 0, 3},
    {"libredwg_r10_entities.dxf", 7, 0, 0, 1},
};

TEST(ScopeKindsCorpus, DrawingsWithTheseKindsGainTheirRowsAndMatchThemselves) {
    const fs::path dir = fs::path(SELVANE_CORPUS_DIR) / "dxf";
    if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
    for (const CorpusKinds& c : kCorpusKinds) {
        SCOPED_TRACE(c.file);
        const std::string file = (dir / c.file).string();
        DrawingSlot compared;
        ASSERT_EQ(LoadDrawing(file, compared).status, LoadStatus::Ok);
        CompareSlots s;
        LoadOptions options;
        options.kinds = KindScope::All;
        ASSERT_EQ(LoadDrawing(file, s.Drawing1, options).status, LoadStatus::Ok);
        EXPECT_EQ(s.Drawing1.Lines.size() - compared.Lines.size(), c.lines);
        EXPECT_EQ(s.Drawing1.Circles.size() - compared.Circles.size(), c.circles);
        EXPECT_EQ(s.Drawing1.Arcs.size() - compared.Arcs.size(), c.arcs);
        EXPECT_EQ(s.Drawing1.Texts.size() - compared.Texts.size(), c.texts);
        CompareWithItself(s);
        EXPECT_TRUE(s.Drawing1Diffs.empty());
        EXPECT_TRUE(s.Drawing2Diffs.empty());
    }
}

}  // namespace
}  // namespace selvane
