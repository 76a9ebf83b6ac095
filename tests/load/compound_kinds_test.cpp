// Hatches, multilines and multileaders: read and reduced to lines, arcs and
// texts when every visible kind is compared, left out otherwise.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "compare/diff_lists.h"
#include "compare/engine.h"
#include "load/load_drawing.h"
#include "tests/support/self_compare.h"

namespace selvane {
namespace {

namespace fs = std::filesystem;

std::string Dxf(const std::string& entities) {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n" +
           entities + "0\nENDSEC\n0\nEOF\n";
}

std::string N(double v) {
    return std::to_string(v);
}

// A square boundary path with a half-circle bulge on its last side, then the
// pattern and seed groups that repeat 10/20 and must not add vertices.
std::string PolylineHatch(double dx) {
    return "0\nHATCH\n8\n0\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n"
           "2\nANSI31\n70\n0\n71\n1\n91\n1\n92\n7\n72\n1\n73\n1\n93\n4\n"
           "10\n" +
           N(dx) + "\n20\n0\n42\n0\n10\n" + N(10 + dx) +
           "\n20\n0\n42\n0\n"
           "10\n" +
           N(10 + dx) + "\n20\n10\n42\n0\n10\n" + N(dx) +
           "\n20\n10\n42\n1\n"
           "97\n1\n330\n1F\n75\n1\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n53\n45\n43\n0\n44\n0\n"
           "45\n-1\n46\n1\n79\n0\n98\n1\n10\n" +
           N(5 + dx) + "\n20\n5\n";
}

// An edge path: a line, a counter-clockwise and a clockwise half circle, and
// a spline of three control points.
std::string EdgeHatch(double dx) {
    return "0\nHATCH\n8\n0\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n"
           "2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n1\n93\n4\n"
           "72\n1\n10\n" +
           N(dx) + "\n20\n0\n11\n" + N(10 + dx) +
           "\n21\n0\n"
           "72\n2\n10\n" +
           N(5 + dx) +
           "\n20\n0\n40\n5\n50\n0\n51\n180\n73\n1\n"
           "72\n2\n10\n" +
           N(20 + dx) +
           "\n20\n0\n40\n5\n50\n0\n51\n180\n73\n0\n"
           "72\n4\n94\n2\n73\n0\n74\n0\n95\n6\n96\n3\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n"
           "10\n" +
           N(dx) + "\n20\n20\n10\n" + N(5 + dx) + "\n20\n25\n10\n" + N(10 + dx) +
           "\n20\n20\n97\n0\n75\n0\n76\n1\n98\n0\n";
}

// Two elements 1 above and 1 below a two-vertex line along x.
std::string MLine(double dx) {
    std::string s =
        "0\nMLINE\n8\n0\n100\nAcDbMline\n2\nSTANDARD\n40\n1\n70\n0\n71\n1\n72\n2\n"
        "73\n2\n10\n" +
        N(dx) + "\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n";
    for (double x : {0.0, 10.0}) {
        s += "11\n" + N(x + dx) +
             "\n21\n0\n31\n0\n12\n1\n22\n0\n32\n0\n13\n0\n23\n1\n33\n0\n"
             "74\n2\n41\n1\n41\n0\n75\n0\n74\n2\n41\n-1\n41\n0\n75\n0\n";
    }
    return s;
}

// One leader line from (0,-5) to the landing (10,0), a dogleg of 5 along x and
// a two-line text.
std::string MLeader(double dx) {
    return "0\nMULTILEADER\n8\n0\n100\nAcDbMLeader\n300\nCONTEXT_DATA{\n40\n1\n10\n" + N(15 + dx) +
           "\n20\n0\n30\n0\n41\n2.5\n290\n1\n304\nA\\PB\n11\n0\n21\n0\n31\n1\n"
           "12\n" +
           N(17 + dx) +
           "\n22\n1\n32\n0\n13\n1\n23\n0\n33\n0\n42\n0\n171\n1\n"
           "302\nLEADER{\n290\n1\n291\n1\n10\n" +
           N(10 + dx) +
           "\n20\n0\n30\n0\n11\n1\n21\n0\n"
           "31\n0\n90\n0\n40\n5\n304\nLEADER_LINE{\n10\n" +
           N(dx) +
           "\n20\n-5\n30\n0\n91\n0\n"
           "305\n}\n303\n}\n301\n}\n170\n1\n10\n1\n20\n1\n30\n1\n41\n8\n42\n4\n";
}

struct KindCase {
    const char* name;
    std::string (*entity)(double dx);
    std::size_t lines, arcs, texts;
};

const KindCase kCases[] = {
    {"hatch polyline path", PolylineHatch, 3, 1, 0},
    {"hatch edge path", EdgeHatch, 3, 2, 0},
    {"mline", MLine, 2, 0, 0},
    {"multileader", MLeader, 2, 0, 1},
};

class CompoundKinds : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("selvane-compound-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Write(const std::string& name, const std::string& bytes) const {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    fs::path dir_;
};

LoadOptions Scope(KindScope scope) {
    LoadOptions options;
    options.kinds = scope;
    return options;
}

TEST_F(CompoundKinds, EachKindGivesItsPrimitivesOnlyWhenAllKindsAreCompared) {
    for (const KindCase& c : kCases) {
        const std::string file = Write("one.dxf", Dxf(c.entity(0)));
        DrawingSlot all;
        ASSERT_EQ(LoadDrawing(file, all, Scope(KindScope::All)).status, LoadStatus::Ok) << c.name;
        EXPECT_EQ(all.Lines.size(), c.lines) << c.name;
        EXPECT_EQ(all.Arcs.size(), c.arcs) << c.name;
        EXPECT_EQ(all.Texts.size(), c.texts) << c.name;
        EXPECT_TRUE(all.Circles.empty()) << c.name;

        DrawingSlot compared;
        ASSERT_EQ(LoadDrawing(file, compared).status, LoadStatus::Ok) << c.name;
        EXPECT_EQ(compared.RowCount(), 0u) << c.name;
    }
}

TEST_F(CompoundKinds, KeyPoints) {
    DrawingSlot s;
    ASSERT_EQ(LoadDrawing(Write("edges.dxf", Dxf(EdgeHatch(0))), s, Scope(KindScope::All)).status,
              LoadStatus::Ok);
    ASSERT_EQ(s.Arcs.size(), 2u);
    EXPECT_EQ(s.Arcs[0].st, 0);  // counter-clockwise: as stored
    EXPECT_EQ(s.Arcs[0].ed, 180);
    EXPECT_EQ(s.Arcs[1].st, 180);  // clockwise 0..180 is the lower half
    EXPECT_EQ(s.Arcs[1].ed, 360);
    ASSERT_EQ(s.Lines.size(), 3u);
    EXPECT_EQ(s.Lines[1].ed.x, 5);  // the spline's middle control point
    EXPECT_EQ(s.Lines[1].ed.y, 25);

    ASSERT_EQ(LoadDrawing(Write("mline.dxf", Dxf(MLine(0))), s, Scope(KindScope::All)).status,
              LoadStatus::Ok);
    ASSERT_EQ(s.Lines.size(), 2u);
    EXPECT_EQ(s.Lines[0].st.y, 1);
    EXPECT_EQ(s.Lines[0].ed.x, 10);
    EXPECT_EQ(s.Lines[1].st.y, -1);

    ASSERT_EQ(LoadDrawing(Write("leader.dxf", Dxf(MLeader(0))), s, Scope(KindScope::All)).status,
              LoadStatus::Ok);
    ASSERT_EQ(s.Lines.size(), 2u);
    EXPECT_EQ(s.Lines[0].st.y, -5);  // the leader line to the landing
    EXPECT_EQ(s.Lines[0].ed.x, 10);
    EXPECT_EQ(s.Lines[1].ed.x, 15);  // the dogleg
    ASSERT_EQ(s.Texts.size(), 1u);
    EXPECT_EQ(s.Texts[0].str, "A\\PB");
    EXPECT_TRUE(s.Texts[0].mtflag);
    EXPECT_EQ(s.Texts[0].pt10.x, 17);
    EXPECT_EQ(s.Texts[0].code40, 2.5);
}

std::size_t Differences(const std::string& a, const std::string& b, KindScope scope) {
    CompareSlots s;
    EXPECT_EQ(LoadDrawing(a, s.Drawing1, Scope(scope)).status, LoadStatus::Ok);
    EXPECT_EQ(LoadDrawing(b, s.Drawing2, Scope(scope)).status, LoadStatus::Ok);
    s.CompareRunning = true;
    CompareDrawings(s, 0.1);
    BuildDiffLists(s);
    return s.Drawing1Diffs.size() + s.Drawing2Diffs.size();
}

TEST_F(CompoundKinds, MovedEntityDiffersOnlyWhenAllKindsAreCompared) {
    for (const KindCase& c : kCases) {
        const std::string a = Write("a.dxf", Dxf(c.entity(0)));
        const std::string b = Write("b.dxf", Dxf(c.entity(3)));
        const std::size_t rows = c.lines + c.arcs + c.texts;
        EXPECT_EQ(Differences(a, b, KindScope::All), 2 * rows) << c.name;
        EXPECT_EQ(Differences(a, b, KindScope::Compared), 0u) << c.name;
        EXPECT_EQ(Differences(a, a, KindScope::All), 0u) << c.name;
    }
}

}  // namespace
}  // namespace selvane

namespace selvane {
namespace {

// The AutoCAD sample holds 8 hatches, 3 multilines and 15 multileaders: under
// All they add their rows, and the drawing still compares equal to itself.
TEST(CompoundKindsCorpus, SampleDrawingGainsTheirRowsAndEqualsItself) {
    const fs::path file =
        fs::path(SELVANE_CORPUS_DIR) / "dxf" / "acadsharp_sample_AC1015_ascii.dxf";
    if (!fs::is_regular_file(file)) GTEST_SKIP() << "no corpus at " << file;
    DrawingSlot compared;
    ASSERT_EQ(LoadDrawing(file.string(), compared).status, LoadStatus::Ok);
    CompareSlots s;
    ASSERT_EQ(LoadDrawing(file.string(), s.Drawing1, Scope(KindScope::All)).status, LoadStatus::Ok);
    // Boundary, element, leader and dogleg lines (79) and one text per
    // multileader (15); the other kinds the full scope reads add 84 lines
    // and 23 texts (points, tolerances, frames, tables, and the edges of a
    // solid in a table's block), and the table's cells place a block with a
    // circle three times.
    EXPECT_EQ(s.Drawing1.Lines.size() - compared.Lines.size(), 79u + 84u);
    EXPECT_EQ(s.Drawing1.Arcs.size(), compared.Arcs.size());
    EXPECT_EQ(s.Drawing1.Texts.size() - compared.Texts.size(), 15u + 23u);
    EXPECT_EQ(s.Drawing1.Circles.size() - compared.Circles.size(), 3u);
    CompareWithItself(s);
    EXPECT_TRUE(s.Drawing1Diffs.empty());
    EXPECT_TRUE(s.Drawing2Diffs.empty());
}

}  // namespace
}  // namespace selvane
