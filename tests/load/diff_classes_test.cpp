// What each difference is (moved, changed, removed, added), on small drawings
// read and compared as the programs do: one table of cases, counts pinned.
#include "compare/diff_classes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "compare/diff_lists.h"
#include "compare/engine.h"
#include "load/load_drawing.h"

namespace selvane {
namespace {

namespace fs = std::filesystem;

std::string Dxf(const std::string& entities, const std::string& blocks = "") {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1021\n0\nENDSEC\n" +
           (blocks.empty() ? "" : "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n") +
           "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

std::string N(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

std::string LineE(double x1, double y1, double x2, double y2) {
    return "0\nLINE\n8\n0\n10\n" + N(x1) + "\n20\n" + N(y1) + "\n11\n" + N(x2) + "\n21\n" + N(y2) +
           "\n";
}

std::string CircleE(double x, double y, double r) {
    return "0\nCIRCLE\n8\n0\n10\n" + N(x) + "\n20\n" + N(y) + "\n40\n" + N(r) + "\n";
}

std::string ArcE(double x, double y, double r, double st, double ed) {
    return "0\nARC\n8\n0\n10\n" + N(x) + "\n20\n" + N(y) + "\n40\n" + N(r) + "\n50\n" + N(st) +
           "\n51\n" + N(ed) + "\n";
}

std::string TextE(double x, double y, const std::string& content, double height = 2.5) {
    return "0\nTEXT\n8\n0\n10\n" + N(x) + "\n20\n" + N(y) + "\n40\n" + N(height) + "\n1\n" +
           content + "\n";
}

// A full ellipse centred at (x, y), major axis 20 along x, ratio 0.5: read as
// many short lines.
std::string EllipseE(double x, double y) {
    return "0\nELLIPSE\n8\n0\n10\n" + N(x) + "\n20\n" + N(y) +
           "\n11\n20\n21\n0\n40\n0.5\n41\n0\n42\n6.283185307179586\n";
}

struct Compared {
    CompareSlots slots;
    DiffClasses classes;
};

Compared CompareTexts(const std::string& name, const std::string& one, const std::string& two,
                      const std::string& blocks = "") {
    const fs::path dir =
        fs::temp_directory_path() /
        ("selvane-classes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + name);
    fs::create_directories(dir);
    std::ofstream(dir / "1.dxf", std::ios::binary) << Dxf(one, blocks);
    std::ofstream(dir / "2.dxf", std::ios::binary) << Dxf(two, blocks);
    Compared c;
    EXPECT_EQ(LoadDrawing((dir / "1.dxf").string(), c.slots.Drawing1).status, LoadStatus::Ok);
    EXPECT_EQ(LoadDrawing((dir / "2.dxf").string(), c.slots.Drawing2).status, LoadStatus::Ok);
    fs::remove_all(dir);
    c.slots.CompareRunning = true;
    CompareDrawings(c.slots, 0.1);
    c.slots.CompareRunning = false;
    BuildDiffLists(c.slots);
    c.classes = ClassifyDiffs(c.slots);
    return c;
}

using Counts = std::array<std::size_t, kClassCount>;  // moved, changed, removed, added, equivalent

struct ClassCase {
    const char* name;
    std::string one, two;
    Counts counts1, counts2;
    // Every moved pair has this displacement (when any is moved).
    double dx, dy;
};

const std::string kPart = LineE(0, 0, 10, 0) + LineE(0, 3, 10, 3) + CircleE(5, 8, 2);
const std::string kPartMoved = LineE(40, 0, 50, 0) + LineE(40, 3, 50, 3) + CircleE(45, 8, 2);

const ClassCase kClassCases[] = {
    {"TranslatedEllipseIsAllMovedByOneDisplacement",
     EllipseE(0, 0) + LineE(-50, -50, -40, -50),
     EllipseE(30, 12) + LineE(-50, -50, -40, -50),
     {0, 0, 0, 0},
     {0, 0, 0, 0},
     30,
     12},
    {"TextEditIsChanged",
     TextE(10, 10, "DOOR") + LineE(0, 0, 5, 0),
     TextE(10, 10, "DOOR 2") + LineE(0, 0, 5, 0),
     {0, 1, 0, 0},
     {0, 1, 0, 0},
     0,
     0},
    // A choice: same place, same content, other height is a change too.
    {"TextOfOtherHeightInPlaceIsChanged",
     TextE(10, 10, "A", 2.5),
     TextE(10, 10, "A", 5),
     {0, 1, 0, 0},
     {0, 1, 0, 0},
     0,
     0},
    {"MovedTextKeepsItsContent",
     TextE(10, 10, "DOOR"),
     TextE(14, 10, "DOOR"),
     {1, 0, 0, 0},
     {1, 0, 0, 0},
     4,
     0},
    {"DeletionIsRemoved",
     LineE(0, 0, 5, 0) + CircleE(9, 9, 1),
     LineE(0, 0, 5, 0),
     {0, 0, 1, 0},
     {0, 0, 0, 0},
     0,
     0},
    {"NewPrimitiveIsAdded",
     LineE(0, 0, 5, 0),
     LineE(0, 0, 5, 0) + ArcE(3, 3, 2, 0, 90),
     {0, 0, 0, 0},
     {0, 0, 0, 1},
     0,
     0},
    // Shape includes direction: a reversed line, a rotated arc and a resized
    // circle in place are no moves. The reversed line is the same segment:
    // equivalent, as is an arc whose points all moved less than the
    // tolerance although its start angle changed by more than 0.1 degrees.
    {"ReversedLineIsEquivalent",
     LineE(0, 0, 5, 0),
     LineE(5.05, 0, 0, 0.05),
     {0, 0, 0, 0, 1},
     {0, 0, 0, 0, 1},
     0,
     0},
    {"ReversedLineBeyondTheToleranceIsNot",
     LineE(0, 0, 5, 0),
     LineE(5.2, 0, 0, 0),
     {0, 0, 1, 0, 0},
     {0, 0, 0, 1, 0},
     0,
     0},
    {"ArcWhosePointsMovedLessThanTheToleranceIsEquivalent",
     ArcE(0, 0, 10, 30, 120),
     ArcE(0.026, 0, 10, 30.2, 120.1),
     {0, 0, 0, 0, 1},
     {0, 0, 0, 0, 1},
     0,
     0},
    {"ArcOfOtherSweepWithTheSameEndPointsIsNot",
     ArcE(0, 0, 10, 0, 0.2),
     ArcE(0, 0, 10, 0.2, 0),
     {0, 0, 1, 0, 0},
     {0, 0, 0, 1, 0},
     0,
     0},
    {"ArcOfOtherRadiusIsNot",
     ArcE(0, 0, 10, 30, 120),
     ArcE(0, 0, 10.2, 30, 120),
     {0, 0, 1, 0, 0},
     {0, 0, 0, 1, 0},
     0,
     0},
    {"RotatedArcIsNoMove",
     ArcE(0, 0, 5, 0, 90),
     ArcE(0, 0, 5, 90, 180),
     {0, 0, 1, 0},
     {0, 0, 0, 1},
     0,
     0},
    {"ResizedCircleIsNoMove", CircleE(0, 0, 5), CircleE(0, 0, 6), {0, 0, 1, 0}, {0, 0, 0, 1}, 0, 0},
    {"ShapeWithinTheToleranceStillMoves",
     CircleE(0, 0, 5),
     CircleE(7, 0, 5.05),
     {1, 0, 0, 0},
     {1, 0, 0, 0},
     7,
     0},
    // A part of two equal lines and a circle moves by (40, 0); a new line of
    // the same shape lies 1.5 from the first line. Paired by distance alone,
    // the first line would go to the new one; the displacement the whole part
    // shares wins, and the new line is the one added.
    {"CommonDisplacementBeatsTheNearestPartner",
     kPart,
     kPartMoved + LineE(0, 1.5, 10, 1.5),
     {3, 0, 0, 0},
     {3, 0, 0, 1},
     40,
     0},
};

TEST(DiffClasses, CasesPinned) {
    for (const ClassCase& c : kClassCases) {
        const Compared r = CompareTexts(c.name, c.one, c.two);
        const auto& l1 = r.slots.Drawing1Diffs;
        const auto& l2 = r.slots.Drawing2Diffs;
        ASSERT_EQ(r.classes.drawing1.size(), l1.size()) << c.name;
        ASSERT_EQ(r.classes.drawing2.size(), l2.size()) << c.name;
        Counts want1 = c.counts1, want2 = c.counts2;
        if (std::string(c.name).rfind("TranslatedEllipse", 0) == 0) {
            // All of the ellipse's lines, however many the reader makes.
            ASSERT_GT(l1.size(), 8u);
            want1 = want2 = {l1.size(), 0, 0, 0};
        }
        EXPECT_EQ(CountClasses(r.classes.drawing1).count, want1) << c.name;
        EXPECT_EQ(CountClasses(r.classes.drawing2).count, want2) << c.name;
        for (std::size_t i = 0; i < l1.size(); ++i) {
            const DiffClassing& one = r.classes.drawing1[i];
            if (one.partner < 0) {
                EXPECT_EQ(one.cls, DiffClass::Removed) << c.name << " " << i;
                continue;
            }
            // Partners point at each other and are of one kind.
            ASSERT_LT(static_cast<std::size_t>(one.partner), l2.size()) << c.name;
            const DiffClassing& two = r.classes.drawing2[static_cast<std::size_t>(one.partner)];
            EXPECT_EQ(two.partner, static_cast<std::int64_t>(i)) << c.name;
            EXPECT_EQ(two.cls, one.cls) << c.name;
            EXPECT_EQ(l1[i].typ, l2[static_cast<std::size_t>(one.partner)].typ) << c.name;
            if (one.cls == DiffClass::Moved) {
                EXPECT_NEAR(static_cast<double>(one.dx), c.dx, 1e-6) << c.name << " " << i;
                EXPECT_NEAR(static_cast<double>(one.dy), c.dy, 1e-6) << c.name << " " << i;
                EXPECT_EQ(two.dx, one.dx) << c.name;
            }
        }
        for (const DiffClassing& two : r.classes.drawing2)
            if (two.partner < 0) {
                EXPECT_EQ(two.cls, DiffClass::Added) << c.name;
            }
        // Equivalent pairs say why, and nothing else does.
        for (const auto* side : {&r.classes.drawing1, &r.classes.drawing2})
            for (std::size_t i = 0; i < side->size(); ++i) {
                const DiffClassing& d = (*side)[i];
                const std::size_t kind =
                    static_cast<std::size_t>((side == &r.classes.drawing1 ? l1 : l2)[i].typ);
                const Equivalence want = d.cls != DiffClass::Equivalent ? Equivalence::None
                                         : kind == kLineKind            ? Equivalence::Reversed
                                                                        : Equivalence::ArcPoints;
                EXPECT_EQ(d.why, want) << c.name << " " << i;
            }
    }
}

// The part's lines go to their own moved copies, not to the new line.
TEST(DiffClasses, CommonDisplacementPairsEachLineWithItsMovedCopy) {
    const Compared r = CompareTexts("pairs", kPart, kPartMoved + LineE(0, 1.5, 10, 1.5));
    ASSERT_EQ(r.slots.Drawing2Diffs.size(), 4u);
    // Drawing 2 lists the lines in row order: moved (40,0), moved (40,3), new.
    EXPECT_EQ(r.classes.drawing1[0].partner, 0);
    EXPECT_EQ(r.classes.drawing1[1].partner, 1);
    EXPECT_EQ(r.classes.drawing2[2].cls, DiffClass::Added);
    EXPECT_EQ(r.classes.drawing1[2].partner, 3);  // the circle
}

TEST(DiffClasses, NoToleranceNoPairs) {
    CompareSlots slots;
    slots.Drawing1.Texts.resize(1);
    slots.Drawing2.Texts.resize(1);
    BuildDiffLists(slots);
    for (double t : {0.0, -1.0, std::nan("")}) {
        slots.CompareTolerance = t;
        const DiffClasses c = ClassifyDiffs(slots);
        EXPECT_EQ(CountClasses(c.drawing1).count, (Counts{0, 0, 1, 0})) << t;
        EXPECT_EQ(CountClasses(c.drawing2).count, (Counts{0, 0, 0, 1})) << t;
    }
}

// Paper space is not drawn in the compared views, so its lines are not model
// differences: neither a LINE with group 67, nor the lines of a paper-space
// polyline, reference or extruded circle. They are still matched and counted
// as primitives, as paper-space circles are.
TEST(DiffLists, PaperSpaceLinesStayOutOfTheModelList) {
    const std::string legend = "0\nBLOCK\n8\n0\n2\nLEGEND\n70\n0\n10\n0\n20\n0\n" +
                               LineE(0, 0, 4, 0) + "0\nENDBLK\n8\n0\n";
    const std::string model = LineE(0, 0, 10, 0);
    const std::string paper =
        "0\nLINE\n8\n0\n67\n1\n10\n184\n20\n-453\n11\n185\n21\n-453\n"
        "0\nLWPOLYLINE\n8\n0\n67\n1\n90\n3\n70\n1\n10\n0\n20\n0\n10\n5\n20\n0\n10\n5\n20\n5\n"
        "0\nINSERT\n8\n0\n67\n1\n2\nLEGEND\n10\n100\n20\n100\n"
        "0\nCIRCLE\n8\n0\n67\n1\n10\n50\n20\n50\n40\n3\n210\n0\n220\n0\n230\n-1\n";
    const Compared r = CompareTexts("paper", model, model + paper, legend);
    EXPECT_TRUE(r.slots.Drawing1Diffs.empty());
    EXPECT_TRUE(r.slots.Drawing2Diffs.empty());
    // 1 + 3 + 1 lines and the circle's chords: all read, none listed.
    EXPECT_GT(r.slots.Drawing2.Lines.size(), 1u + 5u);
    for (std::size_t i = 1; i < r.slots.Drawing2.Lines.size(); ++i)
        EXPECT_EQ(r.slots.Drawing2.Lines[i].code67, 1) << i;
}

}  // namespace
}  // namespace selvane
