// What a load leaves out of the comparison, counted per kind as the
// comparison would show it, and the all-kinds scope's block nesting to any
// depth: composed transforms, the cycle guard and the limit on a block bomb.
#include "model/coverage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "load/load_drawing.h"

namespace selvane {
namespace {

namespace fs = std::filesystem;

// Builds small DXF drawings as text, loads them through temporary files and checks which rows a
// load places and which kinds it reports as not compared. The string builders nest: entity
// builders fill blocks and the entity list, Dxf wraps both into a drawing, and Load writes it out
// and reads it back under one of two scopes. The compared scope is expected to follow references
// two deep, further through anonymous blocks, and to count what it leaves out. The all-kinds scope
// is expected to follow any depth, cutting loops and stopping at a size limit.
class TempDxf {
  public:
    explicit TempDxf(const std::string& bytes) {
        // Process id, test name and a running number together keep names apart, both between test
        // processes running at once and between the several files one test may write.
        path_ = fs::temp_directory_path() /
                ("selvane-coverage-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                 std::to_string(count_++) + ".dxf");
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the whole file is on disk before anyone asks for its path.
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~TempDxf() {
        // The error_code form of remove reports failure without throwing, which matters because an
        // exception leaving a destructor ends the program.
        std::error_code ec;
        fs::remove(path_, ec);
    }
    std::string path() const { return path_.string(); }

  private:
    // Shared by all objects in the process and never reset, so two drawings loaded by one test,
    // such as the two scopes of one case, get different files.
    static inline int count_ = 0;
    fs::path path_;
};

// Layer "OFF" is switched off; the blocks come before the entities.
std::string Dxf(const std::string& blocks, const std::string& entities) {
    // A negative colour in group 62 switches a layer off, so -7 hides OFF while A, with colour 1,
    // stays visible. Content on A therefore tells apart entities with a layer of their own from
    // layer-0 content, which follows its reference.
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
           "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
           "0\nLAYER\n2\n0\n62\n7\n0\nLAYER\n2\nOFF\n62\n-7\n0\nLAYER\n2\nA\n62\n1\n"
           "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" +
           blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// The base point is (0,0), so content coordinates move by exactly the reference's insertion point
// and the expected positions need no further offset.
std::string Block(const std::string& name, const std::string& content) {
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n" + content + "0\nENDBLK\n";
}

// The layer decides whether the block's layer-0 content shows. The extra groups go last and must
// be complete code and value pairs, such as 60/1 to hide the reference or 41, 42 and 50 for scale
// and rotation.
std::string Insert(const std::string& block, double x = 0, double y = 0,
                   const std::string& layer = "0", const std::string& extra = "") {
    return "0\nINSERT\n8\n" + layer + "\n2\n" + block + "\n10\n" + std::to_string(x) + "\n20\n" +
           std::to_string(y) + "\n" + extra;
}

std::string Line(double x1, double y1, double x2, double y2) {
    return "0\nLINE\n8\n0\n10\n" + std::to_string(x1) + "\n20\n" + std::to_string(y1) + "\n11\n" +
           std::to_string(x2) + "\n21\n" + std::to_string(y2) + "\n";
}

// An entity of a kind that is not compared, with its own groups.
std::string Hatch(const std::string& layer = "0", const std::string& extra = "") {
    // The hatch declares zero boundary paths (group 91), so it has no outline to give; these tests
    // use it only for its kind and its visibility. The extra groups stand before the geometry,
    // where 60 hides it and 67 puts it in paper space.
    return "0\nHATCH\n8\n" + layer + "\n" + extra + "10\n0\n20\n0\n30\n0\n2\nSOLID\n70\n1\n91\n0\n";
}

// Block content the compared scope reads and never places.
std::string Solid(const std::string& kind, const std::string& layer = "0",
                  const std::string& extra = "") {
    // The last two corners are (0,1) and then (1,1), because SOLID and TRACE store the third and
    // fourth corners crosswise; in this order they form a unit square rather than a bow tie.
    return "0\n" + kind + "\n8\n" + layer + "\n" + extra +
           "10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n0\n23\n1\n";
}

// A full ellipse: the major axis reaches (2,0) from the centre, the ratio 0.5 makes the minor
// half-axis 1, and the parameters run from 0 to two pi.
std::string Ellipse(const std::string& layer = "0") {
    return "0\nELLIPSE\n8\n" + layer +
           "\n10\n0\n20\n0\n11\n2\n21\n0\n40\n0.5\n41\n0\n42\n6.283185307179586\n";
}

// The file object lives until the function returns, so the drawing exists for the whole load and
// is deleted afterwards, also when the load fails.
LoadResult Load(const std::string& dxf, DrawingSlot& slot, KindScope kinds) {
    const TempDxf file(dxf);
    LoadOptions options;
    options.kinds = kinds;
    return LoadDrawing(file.path(), slot, options);
}

TEST(NotCompared, CountsVisibleEntitiesOfKindsNotReadAsTheComparisonShowsThem) {
    // Holds one kind that is left out and one that is compared, so a placement of it must count
    // the hatch and not the line.
    const std::string hatchBlock = Block("H", Hatch() + Line(0, 0, 1, 0));
    struct Case {
        const char* name;
        std::string blocks;
        std::string entities;
        NotCompared expected;
        // The counts are keyed by kind, while the text puts the largest count first and breaks
        // ties by name, so both are pinned: SOLID 5 comes before ELLIPSE 2 and TRACE 2.
        const char* text;
    };
    // Counts multiply along the placements. In the solids case the references on layer 0 are
    // visible twice and the third lies on OFF: the layer-0 solid counts 2, the one on A counts 3
    // because it keeps its own layer, and the hidden one and the one on OFF count 0, which gives
    // 5. In the last case two placements of A each reach two references to H through B, which
    // gives 4.
    const Case cases[] = {
        {"one hatch", "", Hatch(), {{"HATCH", 1}}, "HATCH 1"},
        {"most first, then by name",
         "",
         Hatch() + "0\nPOINT\n8\n0\n10\n1\n20\n1\n" + Hatch() + "0\nMLINE\n8\nA\n",
         {{"HATCH", 2}, {"MLINE", 1}, {"POINT", 1}},
         "HATCH 2, MLINE 1, POINT 1"},
        {"hidden", "", Hatch("0", "60\n1\n"), {}, ""},
        {"paper space", "", Hatch("0", "67\n1\n"), {}, ""},
        {"layer switched off", "", Hatch("OFF"), {}, ""},
        {"viewport frames and attribute definitions are no entities of their own",
         "",
         "0\nVIEWPORT\n8\n0\n67\n0\n0\nATTDEF\n8\n0\n1\nx\n",
         {},
         ""},
        {"an attribute definition outside blocks shows its tag unless it is invisible",
         Block("A", "0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n1\n1\nx\n2\nINBLOCK\n70\n0\n"),
         Insert("A") + "0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n1\n1\nx\n2\nTAG\n70\n0\n" +
             "0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n1\n1\nx\n2\nHIDDEN\n70\n9\n" +
             "0\nATTDEF\n8\nOFF\n10\n0\n20\n0\n40\n1\n2\nOFF\n70\n0\n",
         {{"ATTDEF", 1}},
         "ATTDEF 1"},
        {"a value that does not parse leaves it shown",
         "",
         Hatch("0", "60\nx\n"),
         {{"HATCH", 1}},
         "HATCH 1"},
        {"block content counts once per placement",
         hatchBlock,
         Insert("H") + Insert("H", 5) + Insert("H", 9),
         {{"HATCH", 3}},
         "HATCH 3"},
        {"layer-0 content follows the reference's layer",
         hatchBlock,
         Insert("H") + Insert("H", 5, 0, "OFF"),
         {{"HATCH", 1}},
         "HATCH 1"},
        {"content on a layer switched off is never shown",
         Block("H", Hatch("OFF")),
         Insert("H") + Insert("H", 5),
         {},
         ""},
        {"a block placed by no reference shows nothing", hatchBlock, "", {}, ""},
        {"a hidden reference shows nothing", hatchBlock, Insert("H", 0, 0, "0", "60\n1\n"), {}, ""},
        {"a kind read only outside blocks",
         Block("S", "0\nSPLINE\n8\n0\n70\n8\n"),
         Insert("S") + Insert("S", 3),
         {{"SPLINE", 2}},
         "SPLINE 2"},
        {"block solids, traces and ellipses count per visible placement",
         Block("S", Solid("SOLID") + Solid("TRACE") + Ellipse() + Solid("SOLID", "A") +
                        Solid("SOLID", "0", "60\n1\n") + Solid("SOLID", "OFF") + Ellipse("OFF")),
         Insert("S") + Insert("S", 3) + Insert("S", 5, 0, "OFF"),
         {{"ELLIPSE", 2}, {"SOLID", 5}, {"TRACE", 2}},
         "SOLID 5, ELLIPSE 2, TRACE 2"},
        {"solids of dimension graphics are drawn as their edges",
         Block("*D1", Solid("SOLID") + Line(0, 0, 1, 0)),
         "0\nDIMENSION\n8\n0\n2\n*D1\n10\n0\n20\n0\n70\n0\n",
         {},
         ""},
        // Nothing of them shows, so their removal would go unseen.
        {"dimensions without a graphics block are named, unless hidden or switched off",
         Block("*D1", Line(0, 0, 1, 0)),
         "0\nDIMENSION\n8\n0\n2\n*D1\n10\n0\n20\n0\n70\n0\n"
         "0\nDIMENSION\n8\n0\n2\n*D9\n10\n0\n20\n0\n70\n0\n"
         "0\nDIMENSION\n8\n0\n10\n0\n20\n0\n70\n0\n"
         "0\nDIMENSION\n8\n0\n2\n*D8\n60\n1\n10\n0\n20\n0\n70\n0\n"
         "0\nDIMENSION\n8\nOFF\n2\n*D7\n10\n0\n20\n0\n70\n0\n",
         {{kDimensionWithoutBlock, 2}},
         "DIMENSION (no block) 2"},
        {"content nested two references deep is placed and counted",
         Block("OUTER", Insert("H")) + hatchBlock,
         Insert("OUTER"),
         {{"HATCH", 1}},
         "HATCH 1"},
        {"references nested three deep are named, one per placement",
         Block("A", Insert("B")) + Block("B", Insert("H") + Insert("H", 4)) + hatchBlock,
         Insert("A") + Insert("A", 50),
         {{kNestedTooDeep, 4}},
         "INSERT (nested 3+ deep) 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingSlot slot;
        const LoadResult r = Load(Dxf(c.blocks, c.entities), slot, KindScope::Compared);
        ASSERT_EQ(r.status, LoadStatus::Ok) << r.message;
        // Leaving kinds out must not look like a broken read, and neither must the group 60 value
        // that does not parse.
        EXPECT_EQ(r.read.end, ReadEnd::Complete);
        EXPECT_EQ(r.notCompared, c.expected);
        // The slot carries the same counts as the result, so code that holds only the slot can
        // still name what was left out.
        EXPECT_EQ(slot.notCompared, c.expected);
        EXPECT_EQ(NotComparedText(r.notCompared), c.text);
    }
}

// An R12 table: the model places *U57 (its grid), which places *U25, which
// places the cell text's block *U95 and a named block. The dimension makes
// the rule for references read in anonymous blocks apply. The anonymous
// blocks are one object with the grid: the cell is compared in each scope,
// where it lies, and a moved cell is seen; the named block three references
// deep is counted in the compared scope.
TEST(NotCompared, TableCellsInAnonymousBlocksAreComparedInEachScope) {
    // Only the cell's height varies, so any change in the loaded text comes from the cell having
    // moved inside its block.
    const auto table = [](double cellY) {
        const std::string cell =
            "0\nTEXT\n8\n0\n10\n1\n20\n" + std::to_string(cellY) + "\n40\n2.5\n1\nCELL\n";
        return Dxf(Block("*U57", Line(0, 0, 1, 0) + Insert("*U25")) +
                       Block("*U25", Insert("*U95") + Insert("NAMED", 5)) + Block("*U95", cell) +
                       Block("NAMED", Line(0, 0, 0, 1)) + Block("*D1", Line(0, 0, 1, 1)),
                   Insert("*U57", 100, 50) + "0\nDIMENSION\n8\n0\n2\n*D1\n10\n0\n20\n0\n70\n0\n");
    };
    struct Case {
        KindScope scope;
        std::size_t lines;
        NotCompared leftOut;
    };
    // The grid line in *U57 and the dimension's line in *D1 are placed in both scopes, which makes
    // 2. The line in NAMED sits behind *U57 and *U25, so the compared scope counts its reference
    // once instead, and the full scope places it as the third line.
    const Case cases[] = {
        {KindScope::Compared, 2, {{kNestedTooDeep, 1}}},
        {KindScope::All, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope == KindScope::All ? "all kinds" : "compared");
        for (const double cellY : {2.0, 3.0}) {
            DrawingSlot slot;
            const LoadResult r = Load(table(cellY), slot, c.scope);
            ASSERT_EQ(r.status, LoadStatus::Ok) << r.message;
            EXPECT_EQ(r.blocks, BlockExpansion::Complete);
            ASSERT_EQ(slot.Texts.size(), 1u);
            EXPECT_EQ(slot.Texts[0].str, "CELL");
            // The cell lies at (1, cellY) in its block and only the outermost reference moves it,
            // by (100, 50): 2 gives y 52 and 3 gives y 53.
            EXPECT_EQ(slot.Texts[0].pt10, (TAcadPoint{101, 50 + cellY, 0}));
            EXPECT_EQ(slot.Lines.size(), c.lines);
            EXPECT_EQ(r.notCompared, c.leftOut);
        }
    }
}

// Block Bk holds a line from (0,0) to (1,0) and places B(k+1) at (10,0),
// turned 90 degrees and twice as large; the model places B1 at the origin.
std::string Chain(int depth) {
    std::string blocks;
    for (int k = 1; k <= depth; ++k) {
        std::string content = Line(0, 0, 1, 0);
        // The last block places nothing, which ends the chain; a reference there would name a
        // block that does not exist.
        if (k < depth)
            content += Insert("B" + std::to_string(k + 1), 10, 0, "0", "41\n2\n42\n2\n50\n90\n");
        blocks += Block("B" + std::to_string(k), content);
    }
    return Dxf(blocks, Insert("B1"));
}

TEST(AllKinds, FollowsBlockReferencesNestedToAnyDepth) {
    struct Case {
        int depth;
        std::size_t comparedLines;
        // One at either depth: counting stops at the first reference that is not followed, so B3
        // is named and the blocks below it are not.
        std::int64_t notFollowed;
        std::size_t allLines;
        TAcadPoint deepestStart, deepestEnd;  // the last line placed
    };
    // Level k is placed by T(k) = T(k-1) after (p -> 2 R90 p + (10, 0)).
    const Case cases[] = {
        {3, 2, 1, 3, {10, 20, 0}, {6, 20, 0}},
        {5, 2, 1, 5, {-30, -60, 0}, {-14, -60, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        DrawingSlot compared, all;
        const LoadResult rc = Load(Chain(c.depth), compared, KindScope::Compared);
        ASSERT_EQ(rc.status, LoadStatus::Ok);
        EXPECT_EQ(compared.Lines.size(), c.comparedLines);
        EXPECT_EQ(rc.notCompared, (NotCompared{{kNestedTooDeep, c.notFollowed}}));

        const LoadResult ra = Load(Chain(c.depth), all, KindScope::All);
        ASSERT_EQ(ra.status, LoadStatus::Ok);
        EXPECT_EQ(ra.blocks, BlockExpansion::Complete);
        EXPECT_TRUE(ra.notCompared.empty());
        // Stops the test on a wrong count, since the code below indexes the rows and takes the
        // last one, which is undefined on an empty list.
        ASSERT_EQ(all.Lines.size(), c.allLines);
        // What the compared scope places stays where it was.
        for (std::size_t i = 0; i < compared.Lines.size(); ++i) {
            // Compared by index and without tolerance: the full scope must put the shared rows
            // first, in the same order and with identical values, and append the deeper ones after
            // them.
            EXPECT_EQ(all.Lines[i].st, compared.Lines[i].st);
            EXPECT_EQ(all.Lines[i].ed, compared.Lines[i].ed);
        }
        const TLineRow& deepest = all.Lines.back();
        // The tolerance leaves room for rounding in the composed rotations and scales.
        EXPECT_NEAR(static_cast<double>(deepest.st.x), c.deepestStart.x, 1e-9);
        EXPECT_NEAR(static_cast<double>(deepest.st.y), c.deepestStart.y, 1e-9);
        EXPECT_NEAR(static_cast<double>(deepest.ed.x), c.deepestEnd.x, 1e-9);
        EXPECT_NEAR(static_cast<double>(deepest.ed.y), c.deepestEnd.y, 1e-9);
    }
}

TEST(AllKinds, BlockPlacingItselfIsCutWithAWarning) {
    struct Case {
        const char* name;
        std::string blocks;
        std::size_t lines;
        const char* firstCycleBlock;
    };
    // Each block on the loop gives its line once, except in the direct case, where A counts twice:
    // once for the model's reference and once for its own reference, two deep, before the next one
    // is cut.
    const Case cases[] = {
        {"directly", Block("A", Line(0, 0, 1, 0) + Insert("A", 5)), 2, "A"},
        {"through another block",
         Block("A", Line(0, 0, 1, 0) + Insert("B", 5)) +
             Block("B", Line(0, 0, 0, 1) + Insert("A", 5)),
         2, "A"},
        {"three blocks round",
         Block("A", Line(0, 0, 1, 0) + Insert("B", 5)) +
             Block("B", Line(0, 0, 0, 1) + Insert("C", 5)) +
             Block("C", Line(0, 0, 1, 1) + Insert("A", 5)),
         3, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingSlot slot;
        const LoadResult r = Load(Dxf(c.blocks, Insert("A")), slot, KindScope::All);
        ASSERT_EQ(r.status, LoadStatus::Ok);
        // A cut loop still counts as a complete expansion; only the size limit makes it partial.
        EXPECT_EQ(r.blocks, BlockExpansion::Complete);
        EXPECT_EQ(slot.Lines.size(), c.lines);
        // The model enters the loop once, so there is one cut, reported under A, the block whose
        // repeated placement closes the loop in all three cases.
        EXPECT_EQ(r.blockCyclesCut, 1);
        EXPECT_EQ(r.firstCycleBlock, c.firstCycleBlock);
    }
}

// Ten blocks, each placing the one before ten times: 10^9 lines.
TEST(AllKinds, BlockBombStopsWithTheDeeperNestingLeftOut) {
    std::string blocks = Block("B0", Line(0, 0, 1, 0));
    // Every level multiplies the lines by ten, so nine levels above B0 give 10^9 from a very small
    // drawing.
    for (int k = 1; k <= 9; ++k) {
        std::string content;
        for (int i = 0; i < 10; ++i) content += Insert("B" + std::to_string(k - 1), i, k);
        blocks += Block("B" + std::to_string(k), content);
    }
    const std::string dxf = Dxf(blocks, Insert("B9"));
    DrawingSlot compared, all;
    const LoadResult rc = Load(dxf, compared, KindScope::Compared);
    ASSERT_EQ(rc.status, LoadStatus::Ok);
    // Two levels of named references stay far below the limit, so the compared scope finishes and
    // can serve as the reference for the row count below.
    EXPECT_EQ(rc.blocks, BlockExpansion::Complete);

    const auto start = std::chrono::steady_clock::now();
    const LoadResult ra = Load(dxf, all, KindScope::All);
    // The time is printed and not checked, so a slow machine cannot fail the test.
    std::cerr << "block bomb stopped after "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
              << " s\n";
    ASSERT_EQ(ra.status, LoadStatus::Ok);
    // Hitting the limit leaves the status Ok; callers learn of it from the partial expansion, the
    // size flag and partial().
    EXPECT_EQ(ra.blocks, BlockExpansion::Partial);
    EXPECT_TRUE(ra.blocksTooLarge);
    EXPECT_TRUE(ra.partial());
    // Nothing of the deeper nesting is placed; what the compared scope
    // places is all there.
    EXPECT_EQ(all.Lines.size(), compared.Lines.size());
}

// The same bomb of anonymous blocks: the compared scope follows them too, and
// stops as the full scope does.
TEST(NotCompared, BombOfAnonymousBlocksStopsWithTheDeeperNestingLeftOut) {
    // The *U prefix is what makes these blocks anonymous and so lets the compared scope go past
    // two levels; with plain names it would stop early and report a complete expansion, as in the
    // test before.
    std::string blocks = Block("*U0", Line(0, 0, 1, 0));
    for (int k = 1; k <= 9; ++k) {
        std::string content;
        for (int i = 0; i < 10; ++i) content += Insert("*U" + std::to_string(k - 1), i, k);
        blocks += Block("*U" + std::to_string(k), content);
    }
    DrawingSlot slot;
    const LoadResult r = Load(Dxf(blocks, Insert("*U9")), slot, KindScope::Compared);
    ASSERT_EQ(r.status, LoadStatus::Ok);
    EXPECT_EQ(r.blocks, BlockExpansion::Partial);
    EXPECT_TRUE(r.blocksTooLarge);
    // Only the ten references *U1 reads, placed as they were read (the
    // drawing has no dimension): nothing of the deeper nesting.
    EXPECT_EQ(slot.Lines.size(), 10u);
}

}  // namespace
}  // namespace selvane
