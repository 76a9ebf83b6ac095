// The difference lists: which rows are listed, their order, per-kind numbers,
// the points the views centre on and the texts.
#include "compare/diff_lists.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "compare/rows.h"

namespace selvane {
namespace {

using namespace testrows;

// Checks how unmatched rows become list entries, on slots filled by hand, so no comparison runs
// here. The tests set the matched marks themselves, build the list and read back kind, number,
// point and text. Further tests cover rows that stay out of the list although unmatched, the point
// chosen for each kind, and rebuilding into lists that already hold entries.
TEST(DiffList, KindsInOrderEachNumberedFromZeroInRowOrder) {
    DrawingSlot s;
    s.Lines = {Line(0, 0, 2, 2), Line(1, 1, 3, 3), Line(4, 4, 6, 6)};
    s.Lines[1].checked = true;
    s.Circles = {Circle(10, 10, 1), Circle(20, 20, 2)};
    s.Arcs = {Arc(0, 0, 1, 0, 90)};
    s.Arcs[0].checked = true;
    s.Texts = {Text(1, 2, "B"), Text(3, 4, "A")};
    std::vector<TDiffAry> diffs;
    BuildDiffList(s, diffs);
    // Two of three lines, both circles, no arc and both texts remain: 2 + 2 + 0 + 2 = 6.
    ASSERT_EQ(diffs.size(), 6u);
    const int16 typ[] = {0, 0, 1, 1, 3, 3};
    // The number counts listed rows, not positions in the slot: the third line gets 1 because the
    // matched second line uses up no number.
    const int32 idx[] = {0, 1, 0, 1, 0, 1};
    for (std::size_t i = 0; i < diffs.size(); ++i) {
        EXPECT_EQ(diffs[i].typ, typ[i]) << i;
        EXPECT_EQ(diffs[i].idx, idx[i]) << i;
    }
    EXPECT_EQ(diffs[1].pt, (TAcadPoint{5, 5, 0}));  // the third line: row 1 was matched
    EXPECT_EQ(diffs[4].mes, "B");
    EXPECT_EQ(diffs[5].mes, "A");
    EXPECT_EQ(diffs[0].mes, "");
    EXPECT_EQ(CountKinds(diffs).count, (std::array<std::size_t, 4>{2, 2, 0, 2}));
    EXPECT_EQ(diffs.capacity(), diffs.size()) << "cut to its exact length";
}

TEST(DiffList, WhichUnmatchedRowsAreListed) {
    struct Case {
        const char* name;
        DrawingSlot slot;
        bool listed;
    };
    // Each slot holds a single unmatched row, so the list size alone, 0 or 1, tells whether it was
    // listed.
    DrawingSlot paperLine, paperCircle, paperArc, paperText, offText, invisibleText;
    paperLine.Lines = {Line(0, 0, 1, 1)};
    paperLine.Lines[0].code67 = 1;
    paperCircle.Circles = {Circle(0, 0, 1)};
    paperCircle.Circles[0].code67 = 1;
    paperArc.Arcs = {Arc(0, 0, 1, 0, 90)};
    paperArc.Arcs[0].code67 = 1;
    paperText.Texts = {Text(0, 0, "t")};
    paperText.Texts[0].code67 = 1;
    offText.Texts = {Text(0, 0, "t")};
    // A negative colour is what marks the text's layer as off here.
    offText.Texts[0].color = -7;
    invisibleText.Texts = {Text(0, 0, "t")};
    // Left unmarked when the text kind did not run or no inner loop reached
    // it; never drawn in the compared views, so never listed.
    invisibleText.Texts[0].code70 = 1;
    const Case cases[] = {
        {"PaperSpaceLineIsNot", paperLine, false},
        {"PaperSpaceCircleIsNot", paperCircle, false},
        {"PaperSpaceArcIsNot", paperArc, false},
        {"PaperSpaceTextIsNot", paperText, false},
        {"TextOnLayerThatIsOffIsNot", offText, false},
        {"UnmarkedInvisibleAttributeIsNot", invisibleText, false},
    };
    for (const Case& c : cases) {
        std::vector<TDiffAry> diffs;
        BuildDiffList(c.slot, diffs);
        EXPECT_EQ(diffs.size(), c.listed ? 1u : 0u) << c.name;
    }
}

TEST(DiffList, PointsTheViewsCentreOn) {
    TAcadLineBlk line = Line(1, 2, 4, -6);
    line.st.z = 7;
    line.ed.z = 9;
    // The middle in x and y, (1 + 4) / 2 = 2.5 and (2 - 6) / 2 = -2, but z comes from the start
    // point: 7, not the mean of 8.
    EXPECT_EQ(LineDiffPoint(line), (TAcadPoint{2.5L, -2, 7}));
    TCircleBlk circle = Circle(10, 20, 3);
    circle.center.z = 4;
    EXPECT_EQ(CircleDiffPoint(circle), (TAcadPoint{10, 17, 4}));  // exactly the lowest point
    // An arc is represented by its start point: at 0 degrees that is the centre moved by the
    // radius in x, 10 + 3 = 13.
    EXPECT_EQ(ArcDiffPoint(Arc(10, 20, 3, 0, 45)), (TAcadPoint{13, 20, 0}));
    // At a start angle of 30 degrees y is 20 + 3 * 0.5 = 21.5. The sine and cosine are rounded,
    // hence the near comparison.
    const TAcadPoint p = ArcDiffPoint(Arc(10, 20, 3, 30, 60));
    EXPECT_NEAR(static_cast<double>(p.x), 10 + 3 * std::sqrt(3.0) / 2, 1e-12);
    EXPECT_NEAR(static_cast<double>(p.y), 21.5, 1e-12);
    TTextBlk centred = Text(1, 1, "c");
    // A horizontal justification of 1 moves the point from the insertion point to pt11; the plain
    // text below keeps its insertion point.
    centred.code72 = 1;
    centred.pt11 = {5, 5, 0};
    EXPECT_EQ(TextDiffPoint(centred), (TAcadPoint{5, 5, 0}));
    EXPECT_EQ(TextDiffPoint(Text(1, 1, "l")), (TAcadPoint{1, 1, 0}));
}

TEST(DiffList, RebuildReplacesTheOldList) {
    CompareSlots s;
    s.Drawing1.Lines = {Line(0, 0, 1, 1)};
    s.Drawing2.Texts = {Text(0, 0, "x")};
    BuildDiffLists(s);
    // If the second build appended instead of replacing, the sizes below would be 2.
    BuildDiffLists(s);
    EXPECT_EQ(s.Drawing1Diffs.size(), 1u);
    ASSERT_EQ(s.Drawing2Diffs.size(), 1u);
    EXPECT_EQ(s.Drawing2Diffs[0].typ, kTextKind);
    // Marks are read anew at every build, so a row matched since the last one drops out.
    s.Drawing1.Lines[0].checked = true;
    BuildDiffLists(s);
    EXPECT_TRUE(s.Drawing1Diffs.empty());
}

}  // namespace
}  // namespace selvane
