// Stepping through the difference lists: counters, wrap-around, malformed
// counters, the status texts and the counterpart texts.
#include "compare/navigation.h"

#include <gtest/gtest.h>

namespace selvane {
namespace {

TDiffAry Diff(int16 typ, int32 idx, long double x, long double y, std::string mes = "") {
    TDiffAry d;
    d.typ = typ;
    d.idx = idx;
    d.pt = {x, y, 0};
    d.mes = std::move(mes);
    return d;
}

// 3 LINE and 2 ARC differences in drawing 1; 5 CIRCLE differences in drawing 2.
CompareSlots Lists() {
    CompareSlots s;
    s.Drawing1Diffs = {Diff(0, 0, 0, 0), Diff(0, 1, 1, 0), Diff(0, 2, 2, 0), Diff(2, 0, 30, 0),
                       Diff(2, 1, 40, 0)};
    for (int i = 0; i < 5; ++i) s.Drawing2Diffs.push_back(Diff(1, i, 100 + i, 0));
    return s;
}

TEST(Navigation, CountsAndBases) {
    const KindCounts c = CountKinds(Lists().Drawing1Diffs);
    EXPECT_EQ(c.count, (std::array<std::size_t, 4>{3, 0, 2, 0}));
    EXPECT_EQ(c.Base(0), 0u);
    EXPECT_EQ(c.Base(2), 3u);
    EXPECT_EQ(c.Base(3), 5u);
}

TEST(Navigation, ForwardAndBackwardWrapAround) {
    const CompareSlots s = Lists();
    NavigationUpdate u = SelectKind(s, 2, kCircleKind);
    EXPECT_EQ(u.counter, "1/5");
    EXPECT_EQ(u.panPt.x, 100);
    std::string counter = u.counter;
    const char* forward[] = {"2/5", "3/5", "4/5", "5/5", "1/5"};
    for (const char* expected : forward) {
        u = StepDifference(s, 2, kCircleKind, counter, true);
        EXPECT_EQ(u.counter, expected);
        counter = u.counter;
    }
    EXPECT_EQ(u.panPt.x, 100);
    u = StepDifference(s, 2, kCircleKind, "1/5", false);
    EXPECT_EQ(u.counter, "5/5");
    EXPECT_EQ(u.panPt.x, 104);
    // The compare command leaves "0/n": either button starts from an end.
    EXPECT_EQ(StepDifference(s, 2, kCircleKind, "0/5", true).counter, "1/5");
    EXPECT_EQ(StepDifference(s, 2, kCircleKind, "0/5", false).counter, "5/5");
}

TEST(Navigation, KindStartsAtItsBasePosition) {
    const CompareSlots s = Lists();
    NavigationUpdate u = SelectKind(s, 1, kArcKind);
    EXPECT_EQ(u.counter, "1/2");
    EXPECT_EQ(u.panPt.x, 30);  // list position 3
    u = StepDifference(s, 1, kArcKind, u.counter, true);
    EXPECT_EQ(u.panPt.x, 40);  // list position 4
    // No selection counts from the start of the list.
    u = StepDifference(s, 1, -1, "1/3", true);
    EXPECT_EQ(u.panPt.x, 1);
}

TEST(Navigation, KindWithoutDifferencesShowsZeroAndNothingElse) {
    const CompareSlots s = Lists();
    const NavigationUpdate u = SelectKind(s, 1, kCircleKind);
    EXPECT_TRUE(u.setCounter);
    EXPECT_EQ(u.counter, "0/0");
    EXPECT_FALSE(u.showDifference);
    const NavigationUpdate b = StepDifference(s, 1, kCircleKind, "0/0", true);
    EXPECT_FALSE(b.setCounter);
    EXPECT_FALSE(b.showDifference);
}

TEST(Navigation, MalformedCountersDoNothing) {
    const CompareSlots s = Lists();
    const char* counters[] = {"",    "/5",   "5",    "abc",  "a/5",          "2/x",
                              "2/0", "-1/5", "2/-3", "2 /5", "99999999999/5"};
    for (const char* counter : counters) {
        for (bool forward : {true, false}) {
            const NavigationUpdate u = StepDifference(s, 1, kLineKind, counter, forward);
            EXPECT_FALSE(u.setCounter) << '"' << counter << '"';
            EXPECT_FALSE(u.showDifference) << '"' << counter << '"';
        }
    }
    EXPECT_TRUE(StepDifference(s, 1, kLineKind, " 2/3", true).showDifference);
}

TEST(Navigation, PositionOutsideTheListSetsOnlyTheCounter) {
    const CompareSlots s = Lists();
    // A stale total: position 3 + 9 - 1 is beyond the five differences.
    const NavigationUpdate u = StepDifference(s, 1, kArcKind, "8/9", true);
    EXPECT_TRUE(u.setCounter);
    EXPECT_EQ(u.counter, "9/9");
    EXPECT_FALSE(u.showDifference);
    EXPECT_FALSE(StepDifference(CompareSlots{}, 1, kLineKind, "1/1", true).setCounter);
}

TEST(Navigation, StatusTexts) {
    CompareSlots s;
    s.Drawing1Diffs = {Diff(1, 4, 12.345L, -6.78L)};
    s.Drawing2Diffs = s.Drawing1Diffs;
    EXPECT_EQ(SelectKind(s, 1, kCircleKind).status0, "1:4:12.3,-6.8");
    EXPECT_EQ(SelectKind(s, 2, kCircleKind).status0, "1:4:12.3,-6.8");
    const NavigationUpdate one = StepDifference(s, 1, kCircleKind, "1/1", true);
    EXPECT_EQ(one.status0, "1: 4: 12.3, -6.8");
    EXPECT_TRUE(one.setStatus2);
    EXPECT_EQ(one.status2, "X= 12.3, Y= -6.8");
    const NavigationUpdate two = StepDifference(s, 2, kCircleKind, "1/1", true);
    EXPECT_EQ(two.status0, "1:4:12.3,-6.8");
    EXPECT_EQ(two.status2, "X= 12.3, Y= -6.8");
    EXPECT_FALSE(SelectKind(s, 1, kCircleKind).setStatus2);
}

TEST(Navigation, CounterpartTexts) {
    CompareSlots s;
    s.Drawing1Diffs = {Diff(0, 0, 10.2L, 10, ""), Diff(3, 0, 10, 10, "old")};
    s.Drawing2Diffs = {Diff(3, 0, 10.5L, 9.6L, "new"), Diff(3, 1, 11, 10, "far")};
    EXPECT_EQ(FindCounterpartText(s, 1, 1), "new");
    EXPECT_EQ(FindCounterpartText(s, 2, 0), "old");
    EXPECT_EQ(FindCounterpartText(s, 2, 1), "");     // (11, 10): 1.0 away, the test is strict
    EXPECT_EQ(FindCounterpartText(s, 1, 0), "new");  // a LINE difference gets a text too
    EXPECT_EQ(FindCounterpartText(s, 7, 0), "old");  // anything but 1 is drawing 2
    EXPECT_EQ(FindCounterpartText(s, 1, 2), "");
    EXPECT_EQ(FindCounterpartText(s, 1, -1), "");

    // Each view gets its own drawing's text.
    NavigationUpdate u = SelectKind(s, 1, kTextKind);
    EXPECT_EQ(u.msg1, "old");
    EXPECT_EQ(u.msg2, "new");
    EXPECT_EQ(u.status3, "old");
    u = SelectKind(s, 2, kTextKind);
    EXPECT_EQ(u.msg1, "old");
    EXPECT_EQ(u.msg2, "new");
    EXPECT_EQ(u.status3, "new");
}

// An MTEXT's codes are not shown: the status bar and both views' text boxes
// get its text as read, line breaks as one sign; a TEXT's content stands as
// it is, a backslash included.
TEST(Navigation, MTextShowsAsRead) {
    CompareSlots s;
    s.Drawing1Diffs = {Diff(3, 0, 10, 10, R"({\fArial|b1;Room}\P\H2.5x;101)")};
    s.Drawing1Diffs[0].mtext = true;
    s.Drawing2Diffs = {Diff(3, 0, 10, 10, R"(C:\Plans)")};
    for (const int which : {1, 2}) {
        const NavigationUpdate u = SelectKind(s, which, kTextKind);
        EXPECT_EQ(u.msg1, "Room\u23CE101") << which;
        EXPECT_EQ(u.msg2, R"(C:\Plans)") << which;
        EXPECT_EQ(u.status3, which == 1 ? "Room\u23CE101" : R"(C:\Plans)");
    }
    EXPECT_EQ(DiffPlainText(s.Drawing1Diffs[0], "\n"), "Room\n101");
}

}  // namespace
}  // namespace selvane
