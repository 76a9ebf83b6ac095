// Block reference arrays (INSERT with column and row counts, MINSERT) read
// from small DXF files: every copy placed, along the reference's own turned
// axes, at every depth of nesting, and a bomb of copies stopped and counted.
#include "normalise/insert_arrays.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "builders.h"
#include "dxf/reader.h"
#include "normalise/deep_blocks.h"
#include "normalise/normalise.h"
#include "tests/support/outcome_word.h"

namespace selvane {
namespace {

using testing::Near2D;
using testing::P;

struct Normalised {
    DrawingModel model;
    NormaliseOutcome outcome;
};

Normalised Load(const std::string& dxf, KindScope scope = KindScope::Compared) {
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     ("selvane-arrays-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "arrays.dxf").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << dxf;
    }
    Normalised n;
    ReadOutcome read;
    LoadDxf(n.model, path, nullptr, nullptr, read, TextEncoding::Utf8(), scope);
    EXPECT_EQ(OutcomeWord(read), "");
    std::filesystem::remove_all(dir);
    n.outcome = NormaliseDrawing(n.model, scope);
    return n;
}

// "code\nvalue\n" for each pair.
std::string Pairs(const std::vector<std::pair<int, std::string>>& pairs) {
    std::string s;
    for (const auto& [code, value] : pairs) s += std::to_string(code) + "\n" + value + "\n";
    return s;
}

std::string Insert(const std::string& block, const std::string& x, const std::string& y,
                   const std::vector<std::pair<int, std::string>>& more = {}) {
    std::vector<std::pair<int, std::string>> pairs = {
        {0, "INSERT"}, {8, "0"}, {2, block}, {10, x}, {20, y}};
    pairs.insert(pairs.end(), more.begin(), more.end());
    return Pairs(pairs);
}

std::string Block(const std::string& name, const std::string& content) {
    return Pairs({{0, "BLOCK"}, {2, name}, {8, "0"}, {10, "0"}, {20, "0"}}) + content +
           Pairs({{0, "ENDBLK"}});
}

// Block B: one line from its base one unit along x.
const std::string kBlockB =
    Block("B", Pairs({{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}}));

std::string Drawing(const std::string& blocks, const std::string& entities) {
    return Pairs({{0, "SECTION"}, {2, "BLOCKS"}}) + blocks +
           Pairs({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}) + entities +
           Pairs({{0, "ENDSEC"}, {0, "EOF"}});
}

void ExpectStarts(const DrawingModel& m, const std::vector<TAcadPoint>& expected) {
    ASSERT_EQ(m.ModelLines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THAT(m.ModelLines[i].st, Near2D(expected[i], 1e-12));
    }
}

TEST(InsertArrays, ModelArrayPlacesEveryCopyAlongItsTurnedAxes) {
    // 3 columns 10 apart, 2 rows 20 apart, turned by 90 and scaled by 2: the
    // spacings turn with the reference but are not scaled.
    const Normalised n = Load(Drawing(
        kBlockB,
        Insert("B", "100", "100",
               {{41, "2"}, {42, "2"}, {50, "90"}, {70, "3"}, {71, "2"}, {44, "10"}, {45, "20"}})));
    ExpectStarts(n.model,
                 {P(100, 100), P(100, 110), P(100, 120), P(80, 100), P(80, 110), P(80, 120)});
    for (const TAcadLineBlk& line : n.model.ModelLines) {
        EXPECT_THAT(line.ed, Near2D(P(line.st.x, line.st.y + 2), 1e-12));
    }
    EXPECT_EQ(n.outcome.blocks, BlockExpansion::Complete);
    EXPECT_EQ(n.outcome.arrayCopiesLeftOut, 0);
    EXPECT_TRUE(n.model.notCompared.empty());
}

TEST(InsertArrays, CountsAndSpacingsThatMakeOneCopyOrACopyOnTheSpot) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> array;
        std::vector<TAcadPoint> starts;
    };
    const Case cases[] = {
        {"no array", {}, {P(5, 5)}},
        {"one column, one row", {{70, "1"}, {71, "1"}, {44, "10"}}, {P(5, 5)}},
        {"zero and negative counts are one", {{70, "0"}, {71, "-3"}, {44, "10"}}, {P(5, 5)}},
        {"columns only", {{70, "2"}, {44, "-4"}}, {P(5, 5), P(1, 5)}},
        {"rows only", {{71, "3"}, {45, "1.5"}}, {P(5, 5), P(5, 6.5), P(5, 8)}},
        // Without spacings the copies lie on one another: still each one is
        // a copy, as the drawing says.
        {"no spacing", {{70, "2"}}, {P(5, 5), P(5, 5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Normalised n = Load(Drawing(kBlockB, Insert("B", "5", "5", c.array)));
        ExpectStarts(n.model, c.starts);
    }
}

// Block A holds an array of B: 2 columns 3 apart from (5, 0); block C holds
// an array of A: 2 rows 100 apart. C comes first: a block read before any
// block the model references passes its own references on unplaced.
const std::string kNestedArrays = Block("C", Insert("A", "0", "0", {{71, "2"}, {45, "100"}})) +
                                  Block("A", Insert("B", "5", "0", {{70, "2"}, {44, "3"}})) +
                                  kBlockB;

TEST(InsertArrays, ArraysInsideBlocksArePlacedThroughTheOuterReference) {
    // A placed turned by 90 and scaled by 2: its array of B goes with it.
    const Normalised n =
        Load(Drawing(kNestedArrays, Insert("A", "0", "0", {{41, "2"}, {42, "2"}, {50, "90"}})));
    ExpectStarts(n.model, {P(0, 10), P(0, 16)});
    EXPECT_THAT(n.model.ModelLines[1].ed, Near2D(P(0, 18), 1e-12));
}

TEST(InsertArrays, ArraysThreeDeepInEachScope) {
    const std::string dxf = Drawing(kNestedArrays, Insert("C", "0", "0"));
    // Every scope: C places the two copies of A; the four copies of B inside
    // them lie three references deep.
    const Normalised all = Load(dxf, KindScope::All);
    ExpectStarts(all.model, {P(5, 0), P(8, 0), P(5, 100), P(8, 100)});
    const Normalised compared = Load(dxf);
    EXPECT_TRUE(compared.model.ModelLines.empty());
    EXPECT_EQ(compared.model.notCompared, (NotCompared{{kNestedTooDeep, 4}}));
}

TEST(InsertArrays, ABombOfCopiesKeepsTheFirstCopyOfEachArrayAndCountsTheRest) {
    const Normalised n =
        Load(Drawing(kBlockB, Insert("B", "0", "0", {{70, "32767"}, {71, "32767"}, {44, "1"}}) +
                                  Insert("B", "0", "10", {{70, "3"}, {44, "1"}})));
    ExpectStarts(n.model, {P(0, 0), P(0, 10)});
    const std::int64_t leftOut = 32767LL * 32767 - 1 + 2;
    EXPECT_EQ(n.outcome.arrayCopiesLeftOut, leftOut);
    EXPECT_EQ(n.outcome.blocks, BlockExpansion::Partial);
    EXPECT_EQ(n.model.notCompared, (NotCompared{{kArrayCopiesLeftOut, leftOut}}));
}

TEST(InsertArrays, ABombThroughNestingIsStoppedToo) {
    // 1000 x 1000 copies of a block that holds 1000 x 1000 copies of B: each
    // array alone is allowed, together they are 10^12 lines.
    const std::string big = "1000";
    const Normalised n =
        Load(Drawing(kBlockB + Block("A", Insert("B", "0", "0", {{70, big}, {71, big}})),
                     Insert("A", "0", "0", {{70, big}, {71, big}})));
    EXPECT_EQ(n.outcome.blocks, BlockExpansion::Partial);
    const std::int64_t leftOut = 999'999 + 999'999LL * 1'000'000;
    EXPECT_EQ(n.outcome.arrayCopiesLeftOut, leftOut);
    ExpectStarts(n.model, {P(0, 0)});
}

}  // namespace
}  // namespace selvane
