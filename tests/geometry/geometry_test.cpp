/*
 * Checks point arithmetic, angles, distances, line crossings and the conversion of bulges to arcs
 * against values worked out by hand. Values that must be exact are compared with EXPECT_EQ; those
 * that pass through trigonometry get a small tolerance and are narrowed, because EXPECT_NEAR works
 * on doubles. Several tests add 2^-60 to 1, which needs a long double with more precision than a
 * double. Directions are not uniform: a positive angle turns clockwise in RotatePoint, but
 * counter-clockwise from the x axis in PolarPoint, AngleOf and the arcs.
 */
#include "geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace selvane {
namespace {

TAcadPoint P(long double x, long double y, long double z = 0) {
    return MakePoint(x, y, z);
}

// Text for failure messages. std::to_string prints six decimals, so two points that differ by a
// rounding look alike here even though the comparison failed.
std::string Show(const TAcadPoint& p) {
    return "(" + std::to_string(static_cast<double>(p.x)) + ", " +
           std::to_string(static_cast<double>(p.y)) + ", " +
           std::to_string(static_cast<double>(p.z)) + ")";
}

TEST(PointOperations, ComponentWise) {
    EXPECT_EQ(P(1, 2, 3) + P(10, 20, 30), P(11, 22, 33));
    EXPECT_EQ(P(1, 2, 3) - P(10, 20, 30), P(-9, -18, -27));
    // The product is taken axis by axis and is a point, not a dot product: 1 * 10, 2 * -20, 3 *
    // 0.5.
    EXPECT_EQ(P(1, 2, 3) * P(10, -20, 0.5L), P(10, -40, 1.5L));
    // Sums keep what a double would lose.
    const long double tiny = std::ldexp(1.0L, -60);
    // 1 + 2^-60 needs 61 bits of mantissa. A double has 53 and would round the sum back to 1.
    EXPECT_EQ((P(1, 0, 0) + P(tiny, 0, 0)).x, 1 + tiny);
}

TEST(PointOperations, RotateTurnsClockwise) {
    // The passes call it with the negated angle.
    const TAcadPoint quarter = RotatePoint(P(1, 0, 7), kHalfPi);
    // kHalfPi is itself rounded, so its cosine is a tiny number instead of 0, and x and y need a
    // tolerance. z takes no part in the turn and is compared exactly.
    EXPECT_NEAR(static_cast<double>(quarter.x), 0, 1e-15);
    EXPECT_NEAR(static_cast<double>(quarter.y), -1, 1e-15);
    EXPECT_EQ(quarter.z, 7);
    const TAcadPoint back = RotatePoint(P(1, 0, 7), -kHalfPi);
    EXPECT_NEAR(static_cast<double>(back.x), 0, 1e-15);
    EXPECT_NEAR(static_cast<double>(back.y), 1, 1e-15);
    // The cosine and sine form gives the same point.
    EXPECT_EQ(RotatePoint(P(3, -2, 1), 0.5),
              RotatePoint(P(3, -2, 1), std::cos(0.5L), std::sin(0.5L)));
}

TEST(VectorOperations, CrossAndNormalize) {
    EXPECT_EQ(CrossProduct(P(1, 0, 0), P(0, 1, 0)), P(0, 0, 1));
    // Swapping the operands flips the sign, so their order decides which way the normal points.
    EXPECT_EQ(CrossProduct(P(0, 1, 0), P(1, 0, 0)), P(0, 0, -1));
    const TAcadPoint unit = NormalizeVector(P(3, 4, 0));
    EXPECT_NEAR(static_cast<double>(unit.x), 0.6, 1e-15);
    EXPECT_NEAR(static_cast<double>(unit.y), 0.8, 1e-15);
    EXPECT_EQ(unit.z, 0);
    // A vector of length zero comes back as zero. Dividing by its length would give NaN, which is
    // not equal to anything, itself included.
    EXPECT_EQ(NormalizeVector(P(0, 0, 0)), P(0, 0, 0));
}

TEST(MakePoint, KeepsExtendedPrecision) {
    const long double x = 1 + std::ldexp(1.0L, -60);  // lost in a double
    const TAcadPoint p = MakePoint(x, -2, 3);
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, -2);
    EXPECT_EQ(p.z, 3);
}

TEST(PolarPoint, QuarterAnglesAreExactOthersUseTrigonometry) {
    const TAcadPoint base = P(1, 2, 7);
    struct Case {
        const char* name;
        double angle;
        TAcadPoint exact;  // expected exactly, or nearly when `near` is set
        bool near;
    };
    // With base (1, 2) and length 3, angle 0 must give exactly (1 + 3, 2) and kHalfPi exactly (1,
    // 2 + 3). The exact treatment needs the very constant: one step to the next double already
    // goes through cosine and sine.
    const Case cases[] = {
        {"zero", 0.0, P(4, 2, 7), false},
        {"halfPi", kHalfPi, P(1, 5, 7), false},
        {"pi", kPi, P(-2, 2, 7), false},
        {"threeHalfPi", kThreeHalfPi, P(1, -1, 7), false},
        // No normalisation: these go through cos/sin and miss the axis by a rounding.
        {"twoPi", kTwoPi, P(4, 2, 7), true},
        {"minusHalfPi", -kHalfPi, P(1, -1, 7), true},
        {"quarterTurnPlusOneUlp", std::nextafter(kHalfPi, 4.0), P(1, 5, 7), true},
    };
    for (const Case& c : cases) {
        const TAcadPoint p = PolarPoint(base, c.angle, 3);
        if (c.near) {
            // Must differ from the exact point. This fails as soon as angles are normalised first
            // or matched to the quarter turns with a tolerance.
            EXPECT_NE(p, c.exact) << c.name << " " << Show(p);
            EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(c.exact.x), 1e-14) << c.name;
            EXPECT_NEAR(static_cast<double>(p.y), static_cast<double>(c.exact.y), 1e-14) << c.name;
            EXPECT_EQ(p.z, 7) << c.name;
        } else {
            EXPECT_EQ(p, c.exact) << c.name << " " << Show(p);
        }
    }
    // A length of sqrt(2) at 45 degrees is one unit along each axis.
    const TAcadPoint diagonal = PolarPoint(P(0, 0), kPi / 4, std::sqrt(2.0));
    EXPECT_NEAR(static_cast<double>(diagonal.x), 1, 1e-15);
    EXPECT_NEAR(static_cast<double>(diagonal.y), 1, 1e-15);
}

TEST(Distance2D, PlaneOnlyAtExtendedPrecision) {
    EXPECT_EQ(Distance2D(P(0, 0), P(3, 4)), 5);
    EXPECT_EQ(Distance2D(P(0, 0, 0), P(3, 4, 100)), 5);  // z ignored
    EXPECT_EQ(Distance2D(P(-1, -1), P(-1, -1)), 0);
    const long double tiny = std::ldexp(1.0L, -60);
    // The offset survives because the subtraction is done in long double; through doubles both
    // points would be equal and the distance 0.
    EXPECT_EQ(Distance2D(P(1 + tiny, 0), P(1, 0)), tiny);
}

TEST(AngleOf, SnapsNearAxesAndCoversEveryQuadrant) {
    struct Case {
        const char* name;
        TAcadPoint from;
        TAcadPoint to;
        long double angle;
        bool exact;
    };
    // An x offset below 1e-5 counts as vertical, and the sign of the y offset then picks up or
    // down. Coincident points have no upward offset and so get three quarters of a turn. A y
    // offset below 1e-5 counts as horizontal: (5, -9e-6) gives 0 instead of an angle just under a
    // full turn. At exactly 1e-5 there is no snapping, and the angle is a quarter turn less about
    // 1e-5.
    const Case cases[] = {
        {"coincident", P(2, 3), P(2, 3), kThreeHalfPiL, true},
        {"nearlyVerticalUp", P(0, 0), P(9e-6L, 5), kHalfPiL, true},
        {"nearlyVerticalDown", P(0, 0), P(-9e-6L, -5), kThreeHalfPiL, true},
        {"nearlyHorizontalLeft", P(0, 0), P(-3, 1e-6L), kPiL, true},
        {"nearlyHorizontalRightBelow", P(0, 0), P(5, -9e-6L), 0, true},
        // Both offsets below the snap distance: the vertical test comes first.
        {"tinyStepDownRight", P(0, 0), P(9e-6L, -9e-6L), kThreeHalfPiL, true},
        {"tinyStepUpLeft", P(0, 0), P(-9e-6L, 9e-6L), kHalfPiL, true},
        {"atSnapDistanceNotSnapped", P(0, 0), P(1e-5L, 1), kHalfPiL - 1e-5L, false},
        {"firstQuadrant", P(0, 0), P(1, 1), kPiL / 4, false},
        {"secondQuadrant", P(0, 0), P(-1, 1), 3 * kPiL / 4, false},
        {"thirdQuadrant", P(0, 0), P(-1, -1), 5 * kPiL / 4, false},
        {"fourthQuadrant", P(0, 0), P(1, -1), 7 * kPiL / 4, false},
        {"offOrigin", P(10, 10, 5), P(10 + std::sqrt(3.0L), 11, -5), kPiL / 6, false},
    };
    for (const Case& c : cases) {
        const long double a = AngleOf(c.from, c.to);
        if (c.exact) {
            EXPECT_EQ(a, c.angle) << c.name;
        } else {
            EXPECT_NEAR(static_cast<double>(a), static_cast<double>(c.angle), 1e-12) << c.name;
            // Shows that atSnapDistanceNotSnapped was really computed and not set to the quarter
            // turn.
            EXPECT_NE(a, kHalfPiL) << c.name;
        }
        // The result lies in [0, 2 pi), so a full turn is reported as 0 and callers need not
        // normalise it.
        EXPECT_GE(a, 0) << c.name;
        EXPECT_LT(a, kTwoPiL) << c.name;
    }
}

TEST(IntersectLines, SegmentBoundsAndParallels) {
    // A value that no crossing here produces. Each case starts with it, so when nothing is found
    // the comparison also proves that the output point was left alone.
    const TAcadPoint untouched = P(99, 99, 99);
    const TAcadPoint a1 = P(0, 0, 4);
    const TAcadPoint a2 = P(2, 0, 8);
    struct Case {
        const char* name;
        TAcadPoint b1;
        TAcadPoint b2;
        bool segmentsOnly;
        bool found;
        TAcadPoint p;
    };
    // The first line runs along the x axis from 0 to 2. With segmentsOnly a crossing counts when
    // its position along both segments is above 0 and at most 1; without it, just parallel lines
    // fail. z is taken from a1, so it is 4 even at a2, whose own z is 8. In denominatorAtLimit the
    // directions (2, 0) and (1, 5e-13) give 2 * 5e-13 = 1e-12.
    const Case cases[] = {
        {"crossInside", P(1, -1), P(1, 1), true, true, P(1, 0, 4)},
        // A crossing at a1 or b1 is outside, at a2 or b2 inside.
        {"atFirstStartSegments", P(0, -1), P(0, 1), true, false, untouched},
        {"atFirstStartLines", P(0, -1), P(0, 1), false, true, P(0, 0, 4)},
        {"atFirstEndSegments", P(2, -1), P(2, 1), true, true, P(2, 0, 4)},
        {"atFirstEndLines", P(2, -1), P(2, 1), false, true, P(2, 0, 4)},
        {"atSecondStartSegments", P(1, 0), P(1, 1), true, false, untouched},
        {"atSecondStartLines", P(1, 0), P(1, 1), false, true, P(1, 0, 4)},
        {"atSecondEnd", P(1, -1), P(1, 0), true, true, P(1, 0, 4)},
        {"beyondFirstEndSegments", P(3, -1), P(3, 1), true, false, untouched},
        {"beyondFirstEndLines", P(3, -1), P(3, 1), false, true, P(3, 0, 4)},
        {"beforeSecondStartLines", P(1, 1), P(1, 2), false, true, P(1, 0, 4)},
        {"parallelSegments", P(0, 1), P(2, 1), true, false, untouched},
        {"parallelLines", P(0, 1), P(2, 1), false, false, untouched},
        {"sameLine", P(1, 0), P(5, 0), false, false, untouched},
        // |den| = 1e-12 still counts as parallel; twice that does not.
        {"denominatorAtLimit", P(0, 0), P(1, 5e-13L), false, false, untouched},
        {"zeroLengthSecond", P(1, 1), P(1, 1), false, false, untouched},
    };
    for (const Case& c : cases) {
        TAcadPoint p = untouched;
        EXPECT_EQ(IntersectLines(a1, a2, c.b1, c.b2, c.segmentsOnly, p), c.found) << c.name;
        EXPECT_EQ(p, c.p) << c.name << " " << Show(p);
    }
    TAcadPoint p = untouched;
    // Here the denominator is 2e-12, just enough to be treated as crossing, and the lines meet at
    // the shared point (0, 0).
    EXPECT_TRUE(IntersectLines(a1, a2, P(0, 0), P(1, 1e-12L), false, p));
    EXPECT_EQ(p, P(0, 0, 4));
}

TEST(BulgeToArc, BothSweepDirectionsGiveCounterClockwiseArcs) {
    struct Case {
        const char* name;
        TAcadPoint p1;
        TAcadPoint p2;
        double bulge;
        TAcadPoint center;
        double radius;
        double startAngle;
        double endAngle;
    };
    // A bulge is the tangent of a quarter of the swept angle, so a quarter circle has tan(pi / 8)
    // and a half circle has 1.
    const double quarter = std::tan(kPi / 8);
    // Arcs always come out counter-clockwise, so a negative bulge swaps the ends: the start angle
    // then belongs to p2. An arc that passes angle 0 has an end below its start, like kPi to 0.
    // For bulge 2 on a chord of 2 the radius is 2 * (1 + 4) / (4 * 2) = 1.25 and the centre is 2 *
    // (4 - 1) / (4 * 2) = 0.75 away from the chord.
    const Case cases[] = {
        // Half circles on the chord (0,0)-(2,0): bulge 1 sweeps below, -1 above.
        {"halfCounterClockwise", P(0, 0, 3), P(2, 0, 9), 1, P(1, 0, 3), 1, kPi, 0},
        {"halfClockwise", P(0, 0, 3), P(2, 0, 9), -1, P(1, 0, 3), 1, 0, kPi},
        {"quarterCounterClockwise", P(1, 0), P(0, 1), quarter, P(0, 0), 1, 0, kHalfPi},
        {"quarterClockwise", P(0, 1), P(1, 0), -quarter, P(0, 0), 1, 0, kHalfPi},
        // Bulge 2: 4*atan(2) sweeps more than a half turn; the centre lies below.
        {"majorArc", P(0, 0), P(2, 0), 2, P(1, -0.75L), 1.25, kPi - std::atan(0.75),
         std::atan(0.75)},
        {"majorArcClockwise", P(0, 0), P(2, 0), -2, P(1, 0.75L), 1.25, kTwoPi - std::atan(0.75),
         kPi + std::atan(0.75)},
    };
    for (const Case& c : cases) {
        // Neither 99 nor -1 is an expected result, so an output that was never written is noticed.
        TAcadPoint center = P(99, 99, 99);
        double radius = -1;
        double startAngle = -1;
        double endAngle = -1;
        BulgeToArc(c.p1, c.p2, center, c.bulge, radius, startAngle, endAngle);
        EXPECT_NEAR(static_cast<double>(center.x), static_cast<double>(c.center.x), 1e-14)
            << c.name;
        EXPECT_NEAR(static_cast<double>(center.y), static_cast<double>(c.center.y), 1e-14)
            << c.name;
        // The centre takes the height of the first point: 3 in the half circles, not the 9 of the
        // second.
        EXPECT_EQ(center.z, c.p1.z) << c.name;
        EXPECT_NEAR(radius, c.radius, 1e-14) << c.name;
        EXPECT_NEAR(startAngle, c.startAngle, 1e-14) << c.name;
        EXPECT_NEAR(endAngle, c.endAngle, 1e-14) << c.name;
    }
}

TEST(BulgeToArc, ClockwiseHalfCircleLandsExactlyOnTheChord) {
    // The direction rounds to the double nearest pi, which PolarPoint places exactly.
    TAcadPoint center;
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
    // The tolerance in the test above would hide a centre slightly off the chord. Here the centre,
    // the radius and both angles must match to the last bit, as they do when the centre is placed
    // along the axis without cosine and sine.
    BulgeToArc(P(0, 0), P(2, 0), center, -1, radius, startAngle, endAngle);
    EXPECT_EQ(center, P(1, 0));
    EXPECT_EQ(radius, 1);
    EXPECT_EQ(startAngle, 0);
    EXPECT_EQ(endAngle, kPi);
}

TEST(SamePoint3D, StrictOnEveryAxis) {
    struct Case {
        const char* name;
        TAcadPoint b;
        double tol;
        bool same;
    };
    const TAcadPoint a = P(1, 2, 3);
    // The difference must be below the tolerance on each axis, not equal to it, so with tolerance
    // 0 even a point and its copy are not the same; use == for that. Steps of 0.25 and 0.5 are
    // exact in binary, which puts the limit cases precisely on the limit.
    const Case cases[] = {
        {"identicalZeroTolerance", P(1, 2, 3), 0, false},
        {"withinTolerance", P(1.25L, 1.75L, 3.25L), 0.5, true},
        {"xAtTolerance", P(1.5L, 2, 3), 0.5, false},
        {"yAtTolerance", P(1, 1.5L, 3), 0.5, false},
        {"zAtTolerance", P(1, 2, 3.5L), 0.5, false},
        {"zOnlyDiffers", P(1, 2, 30), 0.5, false},
        {"negativeTolerance", P(1, 2, 3), -1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(SamePoint3D(a, c.b, c.tol), c.same) << c.name;
}

}  // namespace
}  // namespace selvane
