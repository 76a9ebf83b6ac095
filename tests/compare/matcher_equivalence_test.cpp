// The indexed matcher against the plain nested scan on many random drawings
// built to hit the hard cases: clusters of duplicates, rows exactly on the
// tolerance boundary, shared start points, huge, tiny and non-finite
// coordinates, coordinates so large that a double cannot resolve the
// tolerance, kinds of only a few rows, invisible attributes, stale marks and
// stops at random steps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "compare/diff_lists.h"
#include "compare/engine.h"
#include "compare/point_grid.h"
#include "tests/support/reference_scan.h"

namespace selvane {
namespace {

class Recorder : public CompareObserver {
  public:
    Recorder(CompareSlots& slots, int stopStep) : slots_(slots), stopStep_(stopStep) {}
    void ProgressStep() override {
        ++steps;
        if (steps == stopStep_) slots_.CompareRunning = false;
    }
    int steps = 0;

  private:
    CompareSlots& slots_;
    int stopStep_;
};

// Coordinates from a small lattice in units of the tolerance, so that many
// differences land exactly on +-t, plus a scale that moves everything to
// huge or tiny magnitudes.
class Generator {
  public:
    Generator(unsigned seed, double tolerance, long double scale)
        : rng_(seed), t_(tolerance), scale_(scale) {}

    long double Coord() {
        const int pick = Uniform(0, 99);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        if (pick == 0) return nan;
        if (pick == 1) return std::numeric_limits<long double>::infinity();
        if (pick == 2) return 1e300L * (Uniform(0, 1) ? 1 : -1);
        const double unit = (std::isfinite(t_) && t_ > 0) ? t_ : 1.0;
        // Half-tolerance lattice, sometimes nudged by one ulp either way.
        long double v = scale_ + Uniform(-8, 8) * (unit / 2);
        if (pick < 10) v = std::nextafter(v, Uniform(0, 1) ? 1e4000L : -1e4000L);
        return v;
    }
    TAcadPoint Point() { return {Coord(), Coord(), static_cast<long double>(Uniform(0, 3))}; }
    double Scalar() {
        const double unit = (std::isfinite(t_) && t_ > 0) ? t_ : 1.0;
        return 5 + Uniform(-4, 4) * (unit / 2);
    }
    int Uniform(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }

    template <class Row, class Make>
    std::vector<Row> Rows(int n, Make make) {
        std::vector<Row> rows;
        while (static_cast<int>(rows.size()) < n) {
            Row r = make();
            r.checked = Uniform(0, 4) == 0;  // stale marks must be cleared
            const int copies = Uniform(0, 5) == 0 ? Uniform(2, 6) : 1;  // duplicate clusters
            for (int c = 0; c < copies; ++c) rows.push_back(r);
            if (Uniform(0, 3) == 0 && !rows.empty())  // pick an earlier row again
                rows.push_back(rows[Uniform(0, static_cast<int>(rows.size()) - 1)]);
        }
        return rows;
    }

    TAcadLineBlk Line() {
        TAcadLineBlk r;
        r.st = Point();
        if (Uniform(0, 2) == 0) r.st = hub_;  // many lines from one point
        r.ed = Point();
        return r;
    }
    TCircleBlk Circle() {
        TCircleBlk r;
        r.center = Point();
        r.hankei = Scalar();
        return r;
    }
    TArcBlk Arc() {
        TArcBlk r;
        r.center = Point();
        r.hankei = Scalar();
        r.st = Scalar() * 10;
        r.ed = r.st + Scalar() * 20;
        return r;
    }
    TTextBlk Text() {
        static const char* const kWords[] = {"A1", "a1", "ドア", "", "x"};
        TTextBlk r;
        r.pt10 = Point();
        r.pt11 = Point();
        r.code72 = static_cast<int16>(Uniform(0, 5));
        r.code73 = static_cast<int16>(Uniform(0, 3) == 0 ? Uniform(1, 3) : 0);
        r.mtflag = Uniform(0, 5) == 0;
        r.code70 = static_cast<int16>(Uniform(0, 4) == 0 ? 1 : (Uniform(0, 1) * 2));
        r.code40 = Scalar();
        r.str = kWords[Uniform(0, 4)];
        return r;
    }

    TAcadPoint hub_;

  private:
    std::mt19937 rng_;
    double t_;
    long double scale_;
};

std::vector<int> Marks(const DrawingSlot& s) {
    std::vector<int> m;
    for (auto& r : s.Lines) m.push_back(r.checked);
    m.push_back(-1);
    for (auto& r : s.Circles) m.push_back(r.checked);
    m.push_back(-1);
    for (auto& r : s.Arcs) m.push_back(r.checked);
    m.push_back(-1);
    for (auto& r : s.Texts) m.push_back(r.checked);
    return m;
}

TEST(MatcherEquivalence, SameMarksStepsAndListsAsTheNestedScan) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tolerances[] = {0.5, 0.1, 1, 0, -0.5, 1e-300, 1e300, inf, nan, 0.25};
    // Near 2^60 + 128 and -2^58 - 32 doubles lie 256 and 64 apart, far above
    // the tolerances, while the long double coordinates still resolve them;
    // the lattice straddles the points where the doubles round either way.
    const long double scales[] = {0,      1e12L, -3e15L,           1e-290L,
                                  1e250L, 7.3L,  0x1p60L + 128.0L, -0x1p58L - 32.0L};
    int cases = 0, matchedSomething = 0;
    for (unsigned seed = 1; seed <= 600; ++seed) {
        const double t = tolerances[seed % std::size(tolerances)];
        const long double scale = scales[(seed / 3) % std::size(scales)];
        Generator g(seed, t, scale);
        g.hub_ = g.Point();
        CompareSlots s;
        // Sizes include empty kinds on either side; every fifth drawing has
        // kinds of a few rows only, too few to size the cells from.
        const int most = seed % 5 == 4 ? 7 : 60;
        auto size = [&] { return g.Uniform(0, 6) == 0 ? 0 : g.Uniform(1, most); };
        s.Drawing1.Lines = g.Rows<TLineRow>(size(), [&] { return g.Line(); });
        s.Drawing2.Lines = g.Rows<TLineRow>(size(), [&] { return g.Line(); });
        s.Drawing1.Circles = g.Rows<TCircleRow>(size(), [&] { return g.Circle(); });
        s.Drawing2.Circles = g.Rows<TCircleRow>(size(), [&] { return g.Circle(); });
        s.Drawing1.Arcs = g.Rows<TArcRow>(size(), [&] { return g.Arc(); });
        s.Drawing2.Arcs = g.Rows<TArcRow>(size(), [&] { return g.Arc(); });
        s.Drawing1.Texts = g.Rows<TTextRow>(size(), [&] { return g.Text(); });
        s.Drawing2.Texts = g.Rows<TTextRow>(size(), [&] { return g.Text(); });
        // Drawing 2 partly a shuffled copy of drawing 1, so that many rows pair.
        if (seed % 2 == 0) {
            s.Drawing2.Lines.insert(s.Drawing2.Lines.end(), s.Drawing1.Lines.begin(),
                                    s.Drawing1.Lines.end());
            s.Drawing2.Texts.insert(s.Drawing2.Texts.begin(), s.Drawing1.Texts.begin(),
                                    s.Drawing1.Texts.end());
            std::shuffle(s.Drawing2.Lines.begin(), s.Drawing2.Lines.end(), std::mt19937(seed));
        }
        // No stop, or a stop at a random progress step.
        const int stopStep = seed % 3 == 0 ? -1 : g.Uniform(1, 40);
        for (bool startRunning : {true, seed % 7 == 0 ? false : true}) {
            CompareSlots fast = s, slow = s;
            fast.CompareRunning = slow.CompareRunning = startRunning;
            Recorder fastObs(fast, stopStep), slowObs(slow, stopStep);
            IndexedMatch(fast, t, &fastObs);
            ReferenceMatch(slow, t, &slowObs);
            SCOPED_TRACE("seed " + std::to_string(seed) + " t " + std::to_string(t));
            ASSERT_EQ(Marks(fast.Drawing1), Marks(slow.Drawing1));
            ASSERT_EQ(Marks(fast.Drawing2), Marks(slow.Drawing2));
            EXPECT_EQ(fastObs.steps, slowObs.steps);
            EXPECT_EQ(fast.CompareRunning, slow.CompareRunning);
            BuildDiffLists(fast);
            BuildDiffLists(slow);
            ASSERT_EQ(fast.Drawing1Diffs.size(), slow.Drawing1Diffs.size());
            ASSERT_EQ(fast.Drawing2Diffs.size(), slow.Drawing2Diffs.size());
            ++cases;
            for (auto& r : fast.Drawing1.Lines) matchedSomething += r.checked;
        }
    }
    EXPECT_GT(matchedSomething, 1000) << "the generator should produce real matches";
    EXPECT_GT(cases, 600);
}

// A large drawing against itself and a shifted copy: the grid must take its
// cells from the spread of the rows, not from one outlier.
TEST(MatcherEquivalence, LargeDrawingWithOutliers) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> u(0, 1000);
    CompareSlots s;
    for (int i = 0; i < 3000; ++i) {
        TAcadLineBlk l;
        l.st = {u(rng), u(rng), 0};
        l.ed = {l.st.x + 1, l.st.y, 0};
        s.Drawing1.Lines.push_back(l);
        l.st.x += (i % 10 == 0) ? 0.3 : 0.0;
        s.Drawing2.Lines.push_back(l);
    }
    s.Drawing2.Lines.push_back(TAcadLineBlk{});
    s.Drawing2.Lines.back().st = {1e200L, -1e200L, 0};
    std::shuffle(s.Drawing2.Lines.begin(), s.Drawing2.Lines.end(), rng);
    CompareSlots fast = s, slow = s;
    fast.CompareRunning = slow.CompareRunning = true;
    IndexedMatch(fast, 0.1, nullptr);
    ReferenceMatch(slow, 0.1, nullptr);
    EXPECT_EQ(Marks(fast.Drawing1), Marks(slow.Drawing1));
    EXPECT_EQ(Marks(fast.Drawing2), Marks(slow.Drawing2));
}

TEST(PointGrid, ModesFollowTheTolerance) {
    const std::vector<TAcadPoint> pts = {{0, 0, 0}, {3e-300L, 0, 0}, {1, 0, 0}};
    const auto point = [&](std::size_t i) -> const TAcadPoint& { return pts[i]; };
    const auto all = [](std::size_t) { return true; };
    const auto any = [](std::int32_t) { return true; };
    PointGrid g;
    g.Build(pts.size(), point, all, 0);
    EXPECT_EQ(g.mode(), PointGrid::Mode::Nothing);
    EXPECT_EQ(g.FirstFit(pts[0], any), -1);
    g.Build(pts.size(), point, all, std::numeric_limits<double>::infinity());
    EXPECT_EQ(g.mode(), PointGrid::Mode::OneList);
    g.Build(pts.size(), point, all, 1e-300);  // 1 / 2e-300 does not fit a cell index
    EXPECT_EQ(g.mode(), PointGrid::Mode::Grid);
    EXPECT_EQ(g.overflowRows(), 1u);
    EXPECT_EQ(g.FirstFit(pts[2], any), 2);
    EXPECT_EQ(g.FirstFit(pts[0], any), 0);
    g.Remove(0);
    // Row 1 lies three tolerances away; the overflow row is always offered.
    EXPECT_EQ(g.FirstFit(pts[0], any), 2);
}

}  // namespace
}  // namespace selvane
