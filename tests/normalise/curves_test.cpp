/*
 * Checks how circles, arcs and ellipses become chains of straight lines, and how rows drawn in an
 * extruded coordinate system are brought into world coordinates. Most tests fill the tables of a
 * local DrawingModel by hand, run a step with a chord angle of 10 degrees and read ModelLines
 * back. Lines made from circles and arcs stay in object coordinates and carry the normal along, so
 * LinesToWorld has to run after the tessellation. Lines made from ellipses are in world
 * coordinates at once.
 */
#include "normalise/curves.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "builders.h"
#include "geometry/geometry.h"

namespace selvane {
namespace {

using testing::Arc;
using testing::Circle;
using testing::Near2D;
using testing::Near3D;
using testing::P;

// With the world axes passed as the axes, the mapping reduces to adding the two points: 1 + 10, 2
// + 20, 3 + 30.
TEST(VectorOperations, AxesToWorld) {
    EXPECT_EQ(AxesToWorld(P(1, 2, 3), P(10, 20, 30), P(1, 0, 0), P(0, 1, 0), P(0, 0, 1)),
              P(11, 22, 33));
}

// The point is in object coordinates and expected is the same point in world coordinates. The name
// becomes the test suffix, so it must be unique and alphanumeric.
struct OcsCase {
    const char* name;
    TAcadPoint normal;
    TAcadPoint point;
    TAcadPoint expected;
};

class Ocs : public ::testing::TestWithParam<OcsCase> {};

TEST_P(Ocs, OcsToWcs) {
    const OcsCase& c = GetParam();
    EXPECT_THAT(OcsToWcs(c.point, c.normal), Near3D(c.expected, 1e-15));
}

// The cases follow DXF's arbitrary axis rule. If x and y of the normal N are both below 1/64 in
// size, the object x axis is world Y cross N, otherwise world Z cross N; the object y axis is N
// cross that x axis. For N = (1, 0, 0) this gives x = (0, 1, 0) and y = (0, 0, 1). For N = (0, 0,
// -1) it gives x = (-1, 0, 0) and leaves y alone, so (3, 4, 5) becomes (-3, 4, -5).
INSTANTIATE_TEST_SUITE_P(
    Curves, Ocs,
    ::testing::Values(OcsCase{"WorldZIsIdentity", P(0, 0, 1), P(3, 4, 5), P(3, 4, 5)},
                      OcsCase{"XNormalMapsXToY", P(1, 0, 0), P(1, 0, 0), P(0, 1, 0)},
                      OcsCase{"XNormalMapsYToZ", P(1, 0, 0), P(0, 1, 0), P(0, 0, 1)},
                      OcsCase{"MinusZMirrorsX", P(0, 0, -1), P(3, 4, 5), P(-3, 4, -5)},
                      // Below 1/64 the x axis comes from the world y axis ...
                      OcsCase{"JustInsideTheLimit", P(0, 0.015624L, 1), P(1, 0, 0), P(1, 0, 0)},
                      // ... at exactly 1/64 from the world z axis, which flips it here.
                      OcsCase{"AtTheLimit", P(0, 0.015625L, 1), P(1, 0, 0), P(-1, 0, 0)},
                      // N is used as stored: a longer normal scales z.
                      OcsCase{"NormalNotNormalised", P(0, 0, 2), P(1, 1, 1), P(1, 1, 2)}),
    [](const auto& info) { return std::string(info.param.name); });

// The argument false limits the step to circles whose normal is not the default; others stay
// circles.
TEST(TessellateCircles, OnlyNonDefaultExtrusionIsChainedAndMirrored) {
    DrawingModel m;
    TCircleBlk nearly = Circle("", P(10, 0), 1);
    // Off by one millionth, which must still count as the default normal.
    nearly.code210 = P(0, 0, 1.000001L);
    TCircleBlk flipped = Circle("", P(10, 0), 1);
    flipped.code210 = P(0, 0, -1);
    TCircleBlk hidden = flipped;
    // In DXF a code60 of 1 means invisible; such a row is neither chained nor retired, although
    // its normal is flipped.
    hidden.code60 = 1;
    m.ModelCircles = {nearly, flipped, hidden};
    TessellateCircles(m, false, 10);
    EXPECT_EQ(m.ModelCircles[0].code67, 0);
    EXPECT_EQ(m.ModelCircles[1].code67, -1);  // retired, still in place
    EXPECT_EQ(m.ModelCircles[2].code67, 0);
    // The flipped circle alone gives lines: 36 chords of 10 degrees and one closing line.
    ASSERT_EQ(m.ModelLines.size(), 37u);
    for (std::size_t i = 0; i + 1 < m.ModelLines.size(); ++i) {
        // Compared exactly: neighbouring lines must share the same end point, without even a
        // rounding gap.
        EXPECT_EQ(m.ModelLines[i].ed, m.ModelLines[i + 1].st);
    }
    // Centre 10 plus radius 1, still in object coordinates; the mirroring to -11 comes with
    // LinesToWorld below.
    EXPECT_EQ(m.ModelLines[0].st, P(11, 0));
    EXPECT_THAT(m.ModelLines[9].st, Near2D(P(10, 1), 1e-15));
    // The closing line runs from the 360-degree point to the 0-degree point.
    EXPECT_THAT(m.ModelLines[36].st, Near2D(P(11, 0), 1e-15));
    EXPECT_EQ(m.ModelLines[36].ed, P(11, 0));
    EXPECT_EQ(m.ModelLines[0].code210, P(0, 0, -1));
    EXPECT_EQ(m.ModelLines[0].layer, "L");
    EXPECT_TRUE(m.ModelLines[0].bname.empty());

    LinesToWorld(m);
    EXPECT_EQ(m.ModelLines[0].st, P(-11, 0, 0));
    EXPECT_THAT(m.ModelLines[9].st, Near2D(P(-10, 1), 1e-15));
    // As the normal stays, a converted row still looks extruded, so the conversion belongs in the
    // order of steps just once.
    EXPECT_EQ(m.ModelLines[0].code210, P(0, 0, -1));  // kept
    EXPECT_EQ(m.ModelLines.capacity(), m.ModelLines.size());
}

// Angles are in degrees. The field lastFrom may lie past the end of the arc or past 360, because
// it names the last full step and not a point limited to the arc.
struct ArcChainCase {
    const char* name;
    double st;
    double ed;
    std::size_t lines;
    double lastFrom;  // degrees of the last line's start point
    double lastTo;
};

class ArcChains : public ::testing::TestWithParam<ArcChainCase> {};

TEST_P(ArcChains, StepsFromTheStartAndEndsOnTheArc) {
    const ArcChainCase& c = GetParam();
    DrawingModel m;
    m.ModelArcs = {Arc("", P(0, 0), 1, c.st, c.ed)};
    // The argument true chains arcs with the default normal too, so these plain arcs are converted
    // and retired.
    TessellateArcs(m, true, 10);
    ASSERT_EQ(m.ModelLines.size(), c.lines);
    // Tables are grown from this count before the chain is made, so the two must agree for odd
    // sweeps as well.
    EXPECT_EQ(ArcChainLines(c.st, c.ed, 10), c.lines);  // the count made up front
    const double rad = M_PI / 180;
    EXPECT_THAT(m.ModelLines.front().st,
                Near2D(P(std::cos(c.st * rad), std::sin(c.st * rad)), 1e-12));
    EXPECT_THAT(m.ModelLines.back().st,
                Near2D(P(std::cos(c.lastFrom * rad), std::sin(c.lastFrom * rad)), 1e-12));
    EXPECT_THAT(m.ModelLines.back().ed,
                Near2D(P(std::cos(c.lastTo * rad), std::sin(c.lastTo * rad)), 1e-12));
    EXPECT_EQ(m.ModelArcs[0].code67, -1);
}

// The chain has the sweep divided by the step, rounded, as chords, and then one line to the true
// end. A sweep of 94 gives 9 chords to 90 and a line from 90 to 94, so 10 lines. From 350 to 10
// the sweep is 20: two chords reach 370, and a line of zero length follows.
INSTANTIATE_TEST_SUITE_P(Curves, ArcChains,
                         ::testing::Values(
                             // 9.5 steps round to 10: the chain overshoots to 100 and comes back.
                             ArcChainCase{"Sweep95", 0, 95, 11, 100, 95},
                             ArcChainCase{"Sweep94", 0, 94, 10, 90, 94},
                             ArcChainCase{"ExactMultipleEndsWithZeroLength", 0, 90, 10, 90, 90},
                             ArcChainCase{"ThroughZero", 350, 10, 3, 370, 10},
                             ArcChainCase{"StartEqualsEnd", 30, 30, 1, 30, 30},
                             // End more than a full turn past the start: one turn of chords,
                             // closed where it started; a line on to the true end would cut
                             // across the circle.
                             ArcChainCase{"MoreThanATurn", 0, 400, 37, 360, 0},
                             ArcChainCase{"MoreThanATurnNotFromZero", 30, 1000, 37, 390, 30},
                             ArcChainCase{"ManyTurns", 0, 1e6, 37, 360, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TessellateArcs, ExtrudedArcMappedToWorld) {
    DrawingModel m;
    TArcBlk arc = Arc("", P(10, 0), 1, 0, 90);
    arc.code210 = P(0, 0, -1);
    TArcBlk plain = Arc("", P(10, 0), 1, 0, 90);
    TArcBlk hidden = arc;
    hidden.code60 = 1;
    m.ModelArcs = {plain, arc, hidden};
    TessellateArcs(m, false, 10);
    EXPECT_EQ(m.ModelArcs[0].code67, 0);
    EXPECT_EQ(m.ModelArcs[2].code67, 0);
    // Nine chords and a final line of zero length, from the extruded arc alone; the plain and the
    // hidden arc add nothing.
    ASSERT_EQ(m.ModelLines.size(), 10u);
    EXPECT_EQ(m.ModelLines.front().st, P(11, 0));
    EXPECT_EQ(m.ModelLines.back().ed, P(10, 1));  // exact quarter angle
    LinesToWorld(m);
    EXPECT_EQ(m.ModelLines.front().st, P(-11, 0));
    EXPECT_THAT(m.ModelLines.back().ed, Near2D(P(-10, 1), 0));
}

// Unlike a circle, a full ellipse gets no extra closing line, hence 36 lines and not 37.
TEST(TessellateEllipses, FullEllipseGives36LinesThroughTheAxisPoints) {
    DrawingModel m;
    TEllipseBlk el;
    el.layer = "E";
    el.ltype = "DOT";
    el.color = 2;
    el.center = P(0, 0);
    // DXF stores the major axis end relative to the centre. Its length 10 times the ratio 0.5
    // below gives a minor half axis of 5.
    el.endpoint = P(10, 0, 0);
    el.henpei = 0.5;
    el.kaisi = 0;
    el.owari = kTwoPi;
    el.code210 = kDefaultExtrusion;
    m.ModelEllipses = {el};
    TessellateEllipses(m, 10);
    ASSERT_EQ(m.ModelLines.size(), 36u);
    EXPECT_EQ(m.ModelLines[0].st, P(10, 0));
    EXPECT_THAT(m.ModelLines[8].ed, Near2D(P(0, 5), 1e-12));
    EXPECT_THAT(m.ModelLines[17].ed, Near2D(P(-10, 0), 1e-12));
    EXPECT_THAT(m.ModelLines[26].ed, Near2D(P(0, -5), 1e-12));
    EXPECT_THAT(m.ModelLines[35].ed, Near2D(P(10, 0), 1e-12));
    EXPECT_EQ(m.ModelLines[0].code210, kDefaultExtrusion);
    EXPECT_EQ(m.ModelLines[0].layer, "E");
    EXPECT_EQ(m.ModelLines[0].ltype, "DOT");
    EXPECT_EQ(m.ModelLines[0].color, 2);
}

// The parameters kaisi and owari are in radians. The count is a range because rounding decides the
// last line or two for extreme parameters.
struct EllipseCase {
    const char* name;
    TAcadPoint endpoint;
    TAcadPoint normal;
    double kaisi;
    double owari;
    std::size_t minLines;
    std::size_t maxLines;
};

class Ellipses : public ::testing::TestWithParam<EllipseCase> {};

TEST_P(Ellipses, LineCount) {
    const EllipseCase& c = GetParam();
    DrawingModel m;
    TEllipseBlk el;
    el.center = P(1, 1);
    el.endpoint = c.endpoint;
    el.henpei = 0.5;
    el.kaisi = c.kaisi;
    el.owari = c.owari;
    el.code210 = c.normal;
    m.ModelEllipses = {el};
    TessellateEllipses(m, 10);
    EXPECT_GE(m.ModelLines.size(), c.minLines);
    EXPECT_LE(m.ModelLines.size(), c.maxLines);
    for (const TAcadLineBlk& line : m.ModelLines) {
        ASSERT_TRUE(std::isfinite(line.st.x) && std::isfinite(line.ed.y));
    }
}

// The quarter arc spans 90 degrees and gives 9 chords. At 18014398509481984, which is 2^54,
// neighbouring doubles are 4 apart, so adding a 10 degree step of about 0.17 changes nothing; a
// loop waiting for the sum to reach the end would hang.
INSTANTIATE_TEST_SUITE_P(
    Curves, Ellipses,
    ::testing::Values(EllipseCase{"QuarterArc", P(10, 0), P(0, 0, 1), 0, kHalfPi, 9, 9},
                      EllipseCase{"EndNotAfterStartGivesNothing", P(10, 0), P(0, 0, 1), 1, 1, 0, 0},
                      EllipseCase{"EndBeforeStartGivesNothing", P(10, 0), P(0, 0, 1), 5, 1, 0, 0},
                      // Without a major axis there is no curve (and no NaN lines).
                      EllipseCase{"ZeroMajorAxis", P(0, 0), P(0, 0, 1), 0, kTwoPi, 0, 0},
                      // A parameter range of many turns draws the curve once.
                      EllipseCase{"HugeRange", P(10, 0), P(0, 0, 1), 0, 1e300, 36, 37},
                      // Parameters so large that a step is below their resolution end too.
                      EllipseCase{"StepBelowResolution", P(10, 0), P(0, 0, 1), 18014398509481984.0,
                                  18014398509481988.0, 0, 2},
                      EllipseCase{"NotANumber", P(10, 0), P(0, 0, 1), 0, std::nan(""), 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The minor axis is the normal cross the major axis times the ratio: (0, 0, -1) x (10, 0, 0) = (0,
// -10, 0), halved to (0, -5, 0). The curve reaches it at a quarter turn.
TEST(TessellateEllipses, MinorAxisRunsAlongNormalCrossMajor) {
    // With the normal (0, 0, -1) the ellipse runs clockwise in world terms.
    DrawingModel m;
    TEllipseBlk el;
    el.endpoint = P(10, 0, 0);
    el.henpei = 0.5;
    el.kaisi = 0;
    el.owari = kHalfPi;
    el.code210 = P(0, 0, -1);
    m.ModelEllipses = {el};
    TessellateEllipses(m, 10);
    ASSERT_FALSE(m.ModelLines.empty());
    EXPECT_THAT(m.ModelLines.back().ed, Near2D(P(0, -5), 1e-12));
    m.ModelEllipses[0].code60 = 1;
    // Cleared so that only lines from the now hidden ellipse could show up.
    m.ModelLines.clear();
    TessellateEllipses(m, 10);
    EXPECT_TRUE(m.ModelLines.empty());
}

// The normal (0, 0, -1) mirrors x, so both points change sign in x and a baseline that ran to the
// right runs to the left, which is a rotation of 180 degrees. A text with the default normal keeps
// its own angle.
TEST(TextsToWorld, ExtrudedTextMovesAndTurns) {
    DrawingModel m;
    TTextBlk text = testing::Text("", P(5, 2), 1, "A");
    text.code210 = P(0, 0, -1);
    text.pt11 = P(7, 3);
    TTextBlk plain = testing::Text("", P(5, 2), 1, "B");
    plain.code50 = 15;
    m.ModelTexts = {text, plain};
    TextsToWorld(m);
    EXPECT_EQ(m.ModelTexts[0].pt10, P(-5, 2, 0));
    EXPECT_EQ(m.ModelTexts[0].pt11, P(-7, 3, 0));
    EXPECT_EQ(m.ModelTexts[0].code50, 180);
    EXPECT_EQ(m.ModelTexts[1].pt10, P(5, 2));
    EXPECT_EQ(m.ModelTexts[1].code50, 15);
}

TEST(LinesToWorld, DefaultExtrusionWithinToleranceIsLeftAlone) {
    DrawingModel m;
    TAcadLineBlk a = testing::Line("", P(1, 2, 3), P(4, 5, 6));
    // A deviation of 0.000009 still counts as the default normal, so this line keeps its
    // coordinates, z included.
    a.code210 = P(0.000009L, 0, 1);
    TAcadLineBlk b = a;
    b.code210 = P(1, 0, 0);
    m.ModelLines = {a, b};
    LinesToWorld(m);
    EXPECT_EQ(m.ModelLines[0].st, P(1, 2, 3));
    // The normal (1, 0, 0) sends x to Y, y to Z and z to X, so (1, 2, 3) becomes (3, 1, 2).
    EXPECT_THAT(m.ModelLines[1].st, Near3D(P(3, 1, 2), 1e-15));
    EXPECT_THAT(m.ModelLines[1].ed, Near3D(P(6, 4, 5), 1e-15));
}

}  // namespace
}  // namespace selvane
