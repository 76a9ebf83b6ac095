// Matching rules, greedy order, progress steps, stopping and timing of the
// comparison.
#include "compare/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "compare/rows.h"
#include "compare/seconds_text.h"
#include "model/tolerance.h"
#include "tests/support/reference_scan.h"

namespace selvane {
namespace {

using namespace testrows;

// Runs both the indexed comparison and the reference scan on copies of the
// slots and insists that they agree; returns the indexed result.
CompareSlots Compare(CompareSlots slots, double tolerance) {
    // Copied before either run, so both matchers start from the same rows and the same old marks.
    // The slots come in by value, which lets a test reuse its own set unchanged for a further
    // comparison.
    CompareSlots reference = slots;
    slots.CompareRunning = true;
    reference.CompareRunning = true;
    CompareDrawings(slots, tolerance);
    ReferenceMatch(reference, tolerance, nullptr);
    // Flattens the marks of all kinds into one vector in a fixed order, so that a single
    // comparison covers a whole slot. A difference in any row, not just in the number of matches,
    // fails the test.
    auto marks = [](const DrawingSlot& s) {
        std::vector<bool> m;
        for (auto& r : s.Lines) m.push_back(r.checked);
        for (auto& r : s.Circles) m.push_back(r.checked);
        for (auto& r : s.Arcs) m.push_back(r.checked);
        for (auto& r : s.Texts) m.push_back(r.checked);
        return m;
    };
    EXPECT_EQ(marks(slots.Drawing1), marks(reference.Drawing1));
    EXPECT_EQ(marks(slots.Drawing2), marks(reference.Drawing2));
    return slots;
}

struct PairCase {
    const char* name;
    CompareSlots slots;  // one row in each slot
    double tolerance;
    bool match;
};

// This helper and the three after it fill one kind only. The other kinds stay empty, so the
// expected result depends on that kind's rule alone.
CompareSlots LinePair(TAcadLineBlk a, TAcadLineBlk b) {
    CompareSlots s;
    s.Drawing1.Lines = {a};
    s.Drawing2.Lines = {b};
    return s;
}
CompareSlots CirclePair(TCircleBlk a, TCircleBlk b) {
    CompareSlots s;
    s.Drawing1.Circles = {a};
    s.Drawing2.Circles = {b};
    return s;
}
CompareSlots ArcPair(TArcBlk a, TArcBlk b) {
    CompareSlots s;
    s.Drawing1.Arcs = {a};
    s.Drawing2.Arcs = {b};
    return s;
}
CompareSlots TextPair(TTextBlk a, TTextBlk b) {
    CompareSlots s;
    s.Drawing1.Texts = {a};
    s.Drawing2.Texts = {b};
    return s;
}

// Sets the horizontal and vertical justification and the alignment point, and leaves the insertion
// point as it was. The cases can thus make one of the two points agree while the other differs,
// which shows which one the match uses.
TTextBlk Justified(TTextBlk t, int16 h, int16 v, long double x11, long double y11) {
    t.code72 = h;
    t.code73 = v;
    t.pt11 = {x11, y11, 0};
    return t;
}

TTextBlk AsMText(TTextBlk t) {
    t.mtflag = true;
    return t;
}

// The two ends get opposite heights, so with z = 50 they lie at 50 and -50 and both differ from a
// flat line at 0.
TAcadLineBlk WithZ(TAcadLineBlk l, long double z) {
    l.st.z = z;
    l.ed.z = -z;
    return l;
}

// The cases using it need a long double wider than double; otherwise 1 + kTiny would round to 1
// and the two points would coincide.
const long double kTiny = std::ldexp(1.0L, -60);  // below double resolution at 1

// Points must lie strictly within the tolerance, while radii, angles and text heights may differ
// by exactly that much: with tolerance 1, centres 1 apart fail but radii 5 and 6 match. Angles are
// compared as plain numbers, so 359.8 and 0.1 differ by 359.7, not 0.3. Text matches by its
// alignment point for horizontal code 1 or vertical code 2, and by its insertion point for left
// baseline text, horizontal code 3 and MTEXT.
std::vector<PairCase> PairCases() {
    // Every ordered comparison with NaN is false, so a NaN tolerance or coordinate lets no pair
    // through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {
        {"LineWithinTolerance", LinePair(Line(0, 0, 10, 0), Line(0.9L, 0, 10, 0)), 1, true},
        {"LineOnTheBoundaryIsNoPartner", LinePair(Line(0, 0, 10, 0), Line(1, 0, 10, 0)), 1, false},
        {"ReversedLineIsNoPartner", LinePair(Line(0, 0, 10, 0), Line(10, 0, 0, 0)), 1, false},
        {"LineEndOutsideInY", LinePair(Line(0, 0, 10, 0), Line(0, 0, 10, 1)), 1, false},
        {"ZIsIgnored", LinePair(Line(0, 0, 10, 0), WithZ(Line(0, 0, 10, 0), 50)), 0.1, true},
        {"ToleranceZeroMatchesNothing", LinePair(Line(0, 0, 10, 0), Line(0, 0, 10, 0)), 0, false},
        {"NegativeToleranceMatchesNothing", LinePair(Line(0, 0, 10, 0), Line(0, 0, 10, 0)), -1,
         false},
        {"NaNToleranceMatchesNothing", LinePair(Line(0, 0, 10, 0), Line(0, 0, 10, 0)), nan, false},
        {"InfiniteToleranceMatchesFinitePoints", LinePair(Line(0, 0, 1e300, 0), Line(5, 5, 0, 0)),
         std::numeric_limits<double>::infinity(), true},
        {"NaNCoordinatesNeverMatch", LinePair(Line(nan, 0, 1, 1), Line(nan, 0, 1, 1)), 1, false},
        // 2^-60 apart: equal as doubles, different at extended precision.
        {"ExtendedPrecisionDifferenceCounts", LinePair(Line(1 + kTiny, 0, 2, 0), Line(1, 0, 2, 0)),
         std::ldexp(1.0, -61), false},
        {"ExtendedPrecisionWithinTolerance", LinePair(Line(1 + kTiny, 0, 2, 0), Line(1, 0, 2, 0)),
         std::ldexp(1.0, -59), true},
        {"HugeCoordinates", LinePair(Line(1e300L, -1e300L, 0, 0), Line(1e300L, -1e300L, 0, 0)), 0.1,
         true},
        {"CircleRadiusDiffEqualToTolerance", CirclePair(Circle(0, 0, 5), Circle(0, 0, 6)), 1, true},
        {"CircleRadiusBeyondTolerance", CirclePair(Circle(0, 0, 5), Circle(0, 0, 6.01)), 1, false},
        {"CircleCentreOnBoundary", CirclePair(Circle(0, 0, 5), Circle(0, 1, 5)), 1, false},
        {"ArcAnglesWithinTolerance", ArcPair(Arc(0, 0, 5, 0, 90), Arc(0, 0, 5, 1, 91)), 1, true},
        {"ArcStartBeyondTolerance", ArcPair(Arc(0, 0, 5, 0, 90), Arc(0, 0, 5, 1.5, 90)), 1, false},
        {"ArcEndBeyondTolerance", ArcPair(Arc(0, 0, 5, 0, 90), Arc(0, 0, 5, 0, 91.5)), 1, false},
        {"ArcAnglesDoNotWrap", ArcPair(Arc(0, 0, 5, 359.8, 370), Arc(0, 0, 5, 0.1, 370)), 1, false},
        {"ArcRadiusEqualToTolerance", ArcPair(Arc(0, 0, 5, 0, 90), Arc(0, 0, 4, 0, 90)), 1, true},
        {"SameText", TextPair(Text(10, 10, "A1"), Text(10.5L, 9.5L, "A1", 2.6)), 1, true},
        {"TextCaseCounts", TextPair(Text(10, 10, "A1"), Text(10, 10, "a1")), 1, false},
        {"TextHeightBeyondTolerance", TextPair(Text(0, 0, "x", 2), Text(0, 0, "x", 3.5)), 1, false},
        {"JapaneseText", TextPair(Text(0, 0, "図面１"), Text(0, 0, "図面１")), 0.1, true},
        {"CentredTextByAlignmentPoint",
         TextPair(Justified(Text(0, 0, "C"), 1, 0, 50, 50),
                  Justified(Text(9, 9, "C"), 1, 0, 50, 50)),
         1, true},
        {"CentredTextNotByInsertionPoint",
         TextPair(Justified(Text(0, 0, "C"), 1, 0, 50, 50),
                  Justified(Text(0, 0, "C"), 1, 0, 60, 50)),
         1, false},
        {"LeftBaselineTextByInsertionPoint",
         TextPair(Justified(Text(0, 0, "L"), 0, 0, 50, 50),
                  Justified(Text(0, 0, "L"), 0, 0, 80, 80)),
         1, true},
        {"AlignedTextByInsertionPoint",
         TextPair(Justified(Text(0, 0, "L"), 3, 0, 50, 50),
                  Justified(Text(0, 0, "L"), 3, 0, 80, 80)),
         1, true},
        {"VerticalAlignmentUsesAlignmentPoint",
         TextPair(Justified(Text(0, 0, "V"), 0, 2, 50, 50),
                  Justified(Text(0, 0, "V"), 0, 2, 80, 80)),
         1, false},
        {"MTextAlwaysByInsertionPoint",
         TextPair(AsMText(Justified(Text(0, 0, "M"), 1, 3, 50, 50)),
                  AsMText(Justified(Text(0, 0, "M"), 1, 3, 80, 80))),
         1, true},
    };
}

// Holds no state; it only ties the parameter type to the test below.
class PairRule : public testing::TestWithParam<PairCase> {};

// Each case goes through Compare, so the reference scan is held to the same table of rules.
TEST_P(PairRule, MatchesExactlyWhenTheRuleHolds) {
    const PairCase& c = GetParam();
    const CompareSlots out = Compare(c.slots, c.tolerance);
    // Finds the mark of the single row, whichever kind the case filled. It falls through to the
    // texts unchecked, so a slot without any row would be read out of bounds.
    auto first = [](const DrawingSlot& s) {
        if (!s.Lines.empty()) return s.Lines[0].checked;
        if (!s.Circles.empty()) return s.Circles[0].checked;
        if (!s.Arcs.empty()) return s.Arcs[0].checked;
        return s.Texts[0].checked;
    };
    // A match marks the row on both sides and a failed one marks neither, hence the same
    // expectation for both slots.
    EXPECT_EQ(first(out.Drawing1), c.match);
    EXPECT_EQ(first(out.Drawing2), c.match);
}

// The case name becomes part of the test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, PairRule, testing::ValuesIn(PairCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SamePoint2D, IsStrictAndIgnoresZ) {
    // The axes are tested separately: a point 0.99 away in both x and y is about 1.4 away in a
    // straight line and still counts as the same.
    EXPECT_TRUE(SamePoint2D({0, 0, 0}, {0.99L, -0.99L, 100}, 1));
    EXPECT_FALSE(SamePoint2D({0, 0, 0}, {1, 0, 0}, 1));
    EXPECT_FALSE(SamePoint2D({0, 0, 0}, {0, -1, 0}, 1));
    EXPECT_FALSE(SamePoint2D({0, 0, 0}, {0, 0, 0}, 0));
}

TEST(CompareDrawings, NonNumberToleranceComparesWithOne) {
    CompareSlots s = LinePair(Line(0, 0, 10, 0), Line(0.9L, 0, 10, 0));
    s.CompareRunning = true;
    // Unreadable text yields the tolerance 1. The starts of the lines lie 0.9 apart, so the match
    // also shows that this value reached the rule and not just the stored field.
    CompareDrawings(s, ReadTolerance("abc").value);
    EXPECT_EQ(s.CompareTolerance, 1.0);
    EXPECT_TRUE(s.Drawing1.Lines[0].checked);
}

TEST(Greedy, SecondDuplicateStaysUnmatched) {
    CompareSlots s;
    // Both rows fit the one partner, but a slot-2 row can be taken only once, and the earlier row
    // gets it.
    s.Drawing1.Lines = {Line(0, 0, 1, 1), Line(0, 0, 1, 1)};
    s.Drawing2.Lines = {Line(0, 0, 1, 1)};
    const CompareSlots out = Compare(s, 0.1);
    EXPECT_TRUE(out.Drawing1.Lines[0].checked);
    EXPECT_FALSE(out.Drawing1.Lines[1].checked);
}

TEST(Greedy, FirstFittingRowInSlot2OrderWinsEvenWhenThatLosesAPair) {
    // A fits P and Q and takes P (first in order); B then finds nothing,
    // although A-Q and B-P would have paired everything.
    CompareSlots s;
    // A at 0 lies 0.6 from P and 0.5 from Q, so the nearer one is Q, yet order decides. B at 1.2
    // is 0.6 from P, which is taken, and 1.7 from Q, which is too far.
    s.Drawing1.Circles = {Circle(0, 0, 1), Circle(1.2L, 0, 1)};
    s.Drawing2.Circles = {Circle(0.6L, 0, 1), Circle(-0.5L, 0, 1)};
    const CompareSlots out = Compare(s, 1);
    EXPECT_TRUE(out.Drawing1.Circles[0].checked);
    EXPECT_FALSE(out.Drawing1.Circles[1].checked);
    EXPECT_TRUE(out.Drawing2.Circles[0].checked);
    EXPECT_FALSE(out.Drawing2.Circles[1].checked);
}

TEST(Greedy, RowOrderHoldsWhereADoubleCannotResolveTheTolerance) {
    // Near 2^60 doubles lie 256 apart, so the tolerance window of each row
    // spans many cells of side 2. The first drawing-1 row takes the first
    // drawing-2 row; the second row then takes the one at 127.5 (the third,
    // 0.5 away too, comes later), and the last row finds nothing.
    const long double base = 0x1p60L;
    CompareSlots s;
    // At this size 127.25 needs 63 significant bits, which a double cannot hold; the test relies
    // on the wider long double. The last row is 0.25 from the partner already taken at 127.5 and
    // 1.25 from the free one at 128.5, so nothing is left for it.
    s.Drawing1.Circles = {Circle(base + 128.5L, 0, 1), Circle(base + 128, 0, 1),
                          Circle(base + 127.25L, 0, 1)};
    s.Drawing2.Circles = {Circle(base + 128.5L, 0, 1), Circle(base + 127.5L, 0, 1),
                          Circle(base + 128.5L, 0, 1)};
    const CompareSlots out = Compare(s, 1);
    const auto marks = [](const DrawingSlot& d) {
        std::vector<bool> m;
        for (const TCircleRow& r : d.Circles) m.push_back(r.checked);
        return m;
    };
    EXPECT_EQ(marks(out.Drawing1), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(marks(out.Drawing2), (std::vector<bool>{true, true, false}));
}

TEST(Greedy, OldMarksAreClearedFirst) {
    // The lines are too far apart to match, so a mark found afterwards could only be one left over
    // from before the run.
    CompareSlots s = LinePair(Line(0, 0, 1, 1), Line(5, 5, 6, 6));
    s.Drawing1.Lines[0].checked = true;
    s.Drawing2.Lines[0].checked = true;
    const CompareSlots out = Compare(s, 0.1);
    EXPECT_FALSE(out.Drawing1.Lines[0].checked);
    EXPECT_FALSE(out.Drawing2.Lines[0].checked);
}

TEST(InvisibleAttributes, AreMarkedOnlyWhenTheTextKindRuns) {
    TTextBlk invisible = Text(0, 0, "ATT");
    // A code70 of 1 is what makes a text an invisible attribute in these tests.
    invisible.code70 = 1;
    CompareSlots s;
    s.Drawing1.Texts = {invisible};
    s.Drawing2.Lines = {Line(0, 0, 1, 1)};  // no texts in slot 2: the kind does not run
    CompareSlots out = Compare(s, 0.1);
    EXPECT_FALSE(out.Drawing1.Texts[0].checked);

    // One text in slot 2 is enough to make the kind run, although it lies too far away and reads
    // differently. The invisible attribute is then marked without a partner, which keeps it from
    // being listed, while the ordinary text stays unmarked.
    s.Drawing2.Texts = {Text(50, 50, "other")};
    out = Compare(s, 0.1);
    EXPECT_TRUE(out.Drawing1.Texts[0].checked);
    EXPECT_FALSE(out.Drawing2.Texts[0].checked);
}

TEST(InvisibleAttributes, OfSlot2AreMarkedWhereAnInnerLoopPassesThem) {
    TTextBlk invisible = Text(0, 0, "A");
    invisible.code70 = 1;
    CompareSlots s;
    s.Drawing1.Texts = {Text(0, 0, "A")};
    // Row 0 is passed on the way to the partner in row 1; row 2 is never met.
    s.Drawing2.Texts = {invisible, Text(0, 0, "A"), invisible};
    CompareSlots out = Compare(s, 0.1);
    // This mark means passed over, not matched: the visible text took row 1, and its search ended
    // there before reaching row 2.
    EXPECT_TRUE(out.Drawing2.Texts[0].checked);
    EXPECT_TRUE(out.Drawing2.Texts[1].checked);
    EXPECT_FALSE(out.Drawing2.Texts[2].checked);
    // The same invisible attribute is never a partner, even at the same place.
    s.Drawing2.Texts = {invisible};
    out = Compare(s, 0.1);
    // Text and position agree, yet the visible text stays unmatched, while the attribute still
    // gets its mark from being passed.
    EXPECT_FALSE(out.Drawing1.Texts[0].checked);
    EXPECT_TRUE(out.Drawing2.Texts[0].checked);
}

TEST(CompareDrawings, RunningTwiceGivesTheSameMarks) {
    CompareSlots s;
    s.Drawing1.Lines = {Line(0, 0, 1, 1), Line(0, 0, 1, 1), Line(3, 3, 4, 4)};
    s.Drawing2.Lines = {Line(3, 3, 4, 4), Line(0, 0, 1, 1)};
    s.CompareRunning = true;
    CompareDrawings(s, 0.1);
    // The second run starts with the marks of the first still set. Row 0 takes slot-2 row 1, its
    // duplicate finds nothing and row 2 takes slot-2 row 0; marks not cleared would make those
    // partners look taken.
    const CompareSlots once = s;
    CompareDrawings(s, 0.1);
    for (std::size_t i = 0; i < s.Drawing1.Lines.size(); ++i)
        EXPECT_EQ(s.Drawing1.Lines[i].checked, once.Drawing1.Lines[i].checked);
    for (std::size_t i = 0; i < s.Drawing2.Lines.size(); ++i)
        EXPECT_EQ(s.Drawing2.Lines[i].checked, once.Drawing2.Lines[i].checked);
}

// Counts the progress steps and clears the flag at a chosen one, as the stop
// button would while messages are processed.
class StopAt : public CompareObserver {
  public:
    // The slots must be the very ones being compared and must outlive the observer, since it keeps
    // a reference and clears the flag through it. Steps count from 1, so a stop step of -1 is
    // never reached and the run goes to its end.
    StopAt(CompareSlots& slots, int stopStep) : slots_(slots), stopStep_(stopStep) {}
    void ProgressStart(int max) override { maxima.push_back(max); }
    void ProgressStep() override {
        ++steps;
        // The flag is cleared inside the callback, so the matcher first sees the change when the
        // step returns, in the middle of handling a row.
        if (steps == stopStep_) slots_.CompareRunning = false;
    }
    void ShowElapsed(const std::string& text) override { elapsed.push_back(text); }
    int steps = 0;
    std::vector<int> maxima;
    std::vector<std::string> elapsed;

  private:
    CompareSlots& slots_;
    int stopStep_;
};

TEST(Progress, StepIsTotalDivHundredAtLeastOne) {
    // Integer division drops the rest: 2350 / 100 gives 23. Totals below 100 would give 0 and are
    // raised to 1.
    EXPECT_EQ(CompareProgress::StepFor(2350), 23u);
    EXPECT_EQ(CompareProgress::StepFor(99), 1u);
    EXPECT_EQ(CompareProgress::StepFor(0), 1u);
}

TEST(Progress, LinesTestThenCountOthersCountThenTest) {
    struct Case {
        const char* name;
        int lines1, circles1, lines2, circles2;
        int steps;
    };
    // total 250 -> step 2. Lines step at c = 0, 2, ..., 118 (60); circles at
    // c = 122, ..., 250 (65). Without lines in slot 2 the lines do not run
    // and do not count: circles at c = 2, ..., 130 (65).
    const Case cases[] = {
        {"BothKinds", 120, 130, 1, 1, 125},
        {"LinesDoNotRun", 120, 130, 0, 1, 65},
        {"OnlyLines", 120, 130, 1, 0, 60},
        {"SmallDrawingStepsEveryRow", 3, 4, 1, 1, 7},
    };
    for (const Case& c : cases) {
        CompareSlots s;
        // The slot-1 counts fix the number of steps. For slot 2 it only matters whether a kind has
        // rows at all, since that decides whether the kind runs.
        s.Drawing1.Lines.assign(c.lines1, Line(0, 0, 1, 1));
        s.Drawing1.Circles.assign(c.circles1, Circle(0, 0, 1));
        s.Drawing2.Lines.assign(c.lines2, Line(9, 9, 1, 1));
        s.Drawing2.Circles.assign(c.circles2, Circle(9, 9, 1));
        for (bool reference : {false, true}) {
            // A fresh copy for each matcher, because a run writes marks into its slots.
            CompareSlots run = s;
            run.CompareRunning = true;
            StopAt observer(run, -1);
            if (reference)
                ReferenceMatch(run, 0.1, &observer);
            else
                IndexedMatch(run, 0.1, &observer);
            EXPECT_EQ(observer.steps, c.steps) << c.name << (reference ? " reference" : "");
            // The range is announced once per run, not once per kind, and is 100 whatever the
            // number of rows.
            EXPECT_EQ(observer.maxima, std::vector<int>{100}) << c.name;
        }
    }
}

TEST(Stop, DuringLinesLeavesLaterKindsUnvisitedAndReportsTime) {
    CompareSlots s;
    // All lines are equal, so without the stop each row would find a partner. The 11 rows of slot
    // 1 give a step of 1.
    s.Drawing1.Lines.assign(10, Line(0, 0, 1, 1));
    s.Drawing2.Lines.assign(10, Line(0, 0, 1, 1));
    s.Drawing1.Circles = {Circle(0, 0, 1)};
    s.Drawing2.Circles = {Circle(0, 0, 1)};
    s.CompareRunning = true;
    StopAt observer(s, 4);              // step 1 per row: cleared at the pump of row 3
    std::uint32_t clock = 0xFFFFF000u;  // wraps during the run
    // The exchange hands out the start value on the first reading and 0x5C4 on each later one, so
    // the result does not depend on real time.
    const CompareOutcome outcome =
        CompareDrawings(s, 0.1, &observer, [&] { return std::exchange(clock, 0x5C4u); });
    EXPECT_TRUE(outcome.stopped);
    // The unsigned difference survives the wrap: 4096 ms up to the wrap and 1476 ms after it make
    // 5572 ms, shown as 5.57.
    EXPECT_EQ(outcome.milliseconds, 0x1000u + 0x5C4u);
    EXPECT_EQ(outcome.elapsedText, "5.57sec");
    EXPECT_EQ(observer.elapsed, std::vector<std::string>{"5.57sec"});
    // Rows 0-2 matched; row 3's inner loop meets the matched row 0 of slot 2,
    // reads the cleared flag and ends.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s.Drawing1.Lines[i].checked, i < 3) << i;
    // The two circles are equal and would have matched, so their missing marks show that the kind
    // was never visited.
    EXPECT_FALSE(s.Drawing1.Circles[0].checked);
    EXPECT_FALSE(s.Drawing2.Circles[0].checked);
}

TEST(Stop, TheStoppedRowMayStillTakeTheFirstSlot2Row) {
    struct Case {
        const char* name;
        std::vector<TAcadLineBlk> slot1, slot2;
        int stopStep;
        std::vector<bool> marks1, marks2;
    };
    // No two of these lie within the tolerance of 0.1, so each line fits only its own copy.
    const TAcadLineBlk a = Line(0, 0, 1, 0), b = Line(5, 5, 6, 5), c = Line(9, 9, 8, 8);
    // With a step of 1 and lines that step before they are counted, stop step n falls on row n -
    // 1. In the first case row 0 takes slot-2 row 1, then row 1 takes slot-2 row 0 and row 2 is
    // never tried. In the second, the copy of b waits at slot-2 row 2, but the search ends after
    // row 0.
    const Case cases[] = {
        // Row 1 (b) is stopped; slot-2 row 0 is b and free, so it is taken.
        {"FirstRowFits", {a, b, c}, {b, a, c}, 2, {true, true, false}, {true, true, false}},
        // Row 1 (b) is stopped; slot-2 row 0 (c) does not fit: the loop ends.
        {"FirstRowDoesNotFit", {a, b, c}, {c, a, b}, 2, {true, false, false}, {false, true, false}},
        // Stopped before the first row's step is over: only row 0 is tried.
        {"StoppedAtOnce", {a, b}, {b, a}, 1, {false, false}, {false, false}},
    };
    for (const Case& k : cases) {
        CompareSlots s;
        s.Drawing1.Lines.assign(k.slot1.begin(), k.slot1.end());
        s.Drawing2.Lines.assign(k.slot2.begin(), k.slot2.end());
        // Both matchers are called directly and must agree on a stopped run too: the indexed one
        // may not find a partner that the plain scan would no longer have reached.
        for (bool reference : {false, true}) {
            CompareSlots run = s;
            run.CompareRunning = true;
            StopAt observer(run, k.stopStep);
            if (reference)
                ReferenceMatch(run, 0.1, &observer);
            else
                IndexedMatch(run, 0.1, &observer);
            // The expected marks set the loop length, so each case must give one mark per row or
            // the rest goes unchecked.
            for (std::size_t i = 0; i < k.marks1.size(); ++i)
                EXPECT_EQ(run.Drawing1.Lines[i].checked, k.marks1[i]) << k.name << " 1:" << i;
            for (std::size_t i = 0; i < k.marks2.size(); ++i)
                EXPECT_EQ(run.Drawing2.Lines[i].checked, k.marks2[i]) << k.name << " 2:" << i;
        }
    }
}

TEST(Stop, FlagAlreadyClearedStillRunsTheLinesFirstRow) {
    // The lines run whatever the flag says; the other kinds need it set.
    CompareSlots s = LinePair(Line(0, 0, 1, 1), Line(0, 0, 1, 1));
    s.Drawing1.Circles = {Circle(0, 0, 1)};
    s.Drawing2.Circles = {Circle(0, 0, 1)};
    // Called without an observer, so no callback touches the flag and it stays cleared from the
    // start.
    for (bool reference : {false, true}) {
        CompareSlots run = s;
        run.CompareRunning = false;
        if (reference)
            ReferenceMatch(run, 0.1, nullptr);
        else
            IndexedMatch(run, 0.1, nullptr);
        // The partner is slot-2 row 0, the one row still tried when the flag is cleared.
        EXPECT_TRUE(run.Drawing1.Lines[0].checked);
        // The circles fit as well, so only the cleared flag can have kept them unmarked.
        EXPECT_FALSE(run.Drawing1.Circles[0].checked);
    }
}

TEST(Elapsed, TwoDecimalsAndSec) {
    EXPECT_EQ(FormatElapsed(2500), "2.50sec");
    EXPECT_EQ(FormatElapsed(1234), "1.23sec");
    EXPECT_EQ(FormatElapsed(0), "0.00sec");
    // The tick counter wraps at 32 bits: 0x10 ticks before the wrap and 0x10 after it make 0x20.
    EXPECT_EQ(ElapsedTicks(0xFFFFFFF0u, 0x10u), 0x20u);
}

// The window shows two decimals, the command-line tool writes three.
TEST(Elapsed, SecondsWithTheAskedDecimals) {
    struct Case {
        std::uint64_t milliseconds;
        int decimals;
        const char* text;
    };
    // The value is rounded, not cut: 59999 ms is 59.999 s and becomes 60.00 with two decimals,
    // carrying into the whole seconds. Small values keep their leading zeros, so 7 ms reads 0.007.
    const Case cases[] = {
        {1234, 2, "1.23"},
        {1234, 3, "1.234"},
        {2500, 3, "2.500"},
        {0, 2, "0.00"},
        {7, 3, "0.007"},
        {59999, 2, "60.00"},
        {5000000000, 2, "5000000.00"},  // beyond 32 bits: a load and its drawing together
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SecondsText(c.milliseconds, c.decimals), c.text) << c.milliseconds;
    }
}

}  // namespace
}  // namespace selvane
