/*
 * Supplies vector, angle and intersection arithmetic on TAcadPoint values as free functions
 * without shared state. AngleOf turns two points into an angle, and PolarPoint turns an angle and
 * a distance back into a point; BulgeToArc chains them to find an arc's centre first and its end
 * angles from that.
 */
#include "geometry/geometry.h"

#include <cmath>

namespace selvane {
namespace {

// Snap distance of AngleOf and the parallel/endpoint limit of IntersectLines,
// absolute, in drawing units.
constexpr long double kAxisSnap = 1e-5L;
constexpr long double kTiny = 1e-12L;

}  // namespace

TAcadPoint CrossProduct(const TAcadPoint& a, const TAcadPoint& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

TAcadPoint NormalizeVector(const TAcadPoint& v) {
    const double length = static_cast<double>(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
    if (length > 0) return {v.x / length, v.y / length, v.z / length};
    return v;
}

// Turning (1, 0) by pi/2 gives (0, -1).
TAcadPoint RotatePoint(const TAcadPoint& p, long double cosine, long double sine) {
    return {p.x * cosine + p.y * sine, -p.x * sine + p.y * cosine, p.z};
}

TAcadPoint RotatePoint(const TAcadPoint& p, double a) {
    const long double angle = a;
    return RotatePoint(p, std::cos(angle), std::sin(angle));
}

TAcadPoint MakePoint(long double x, long double y, long double z) {
    return TAcadPoint{x, y, z};
}

TAcadPoint PolarPoint(const TAcadPoint& base, double angle, double distance) {
    const long double d = distance;
    // Quarter turns land exactly on the axis, without trigonometric rounding.
    if (angle == 0.0) return {base.x + d, base.y, base.z};
    if (angle == kHalfPi) return {base.x, base.y + d, base.z};
    if (angle == kPi) return {base.x - d, base.y, base.z};
    if (angle == kThreeHalfPi) return {base.x, base.y - d, base.z};
    // Only exact matches with the double constants take the shortcuts above; 2pi or a negative
    // quarter turn goes through cos and sin.
    const long double a = angle;
    return {base.x + d * std::cos(a), base.y + d * std::sin(a), base.z};
}

long double Distance2D(const TAcadPoint& a, const TAcadPoint& b) {
    const long double dy = a.y - b.y;
    const long double dx = a.x - b.x;
    return std::sqrt(dy * dy + dx * dx);
}

long double AngleOf(const TAcadPoint& from, const TAcadPoint& to) {
    const long double dx = to.x - from.x;
    const long double dy = to.y - from.y;
    // Near-vertical first, so coincident points give 3pi/2.
    if (std::fabs(dx) < kAxisSnap) return to.y > from.y ? kHalfPiL : kThreeHalfPiL;
    if (std::fabs(dy) < kAxisSnap) return to.x > from.x ? 0.0L : kPiL;
    // t is the acute angle to the x axis, and the signs of dx and dy choose the quadrant: from (0,
    // 0) to (-1, -1) t is pi/4 and the result 5pi/4.
    const long double t = std::fabs(std::atan(dy / dx));
    if (dx < 0 && dy >= 0) return kPiL - t;
    if (dx >= 0 && dy < 0) return kTwoPiL - t;
    if (dx < 0 && dy < 0) return kPiL + t;
    return t;
}

bool IntersectLines(const TAcadPoint& a1, const TAcadPoint& a2, const TAcadPoint& b1,
                    const TAcadPoint& b2, bool segmentsOnly, TAcadPoint& p) {
    const long double dx1 = a2.x - a1.x;
    const long double dy1 = a2.y - a1.y;
    const long double dx2 = b2.x - b1.x;
    const long double dy2 = b2.y - b1.y;
    const long double den = dx2 * dy1 - dx1 * dy2;
    if (std::fabs(den) <= kTiny) return false;
    // t runs along a and s along b, from 0 at the first point to 1 at the second. For (0, 0)-(4,
    // 0) and (1, -1)-(1, 3), den is -16 and both come to 0.25, which puts p at (1, 0).
    const long double t = ((b1.y - a1.y) * dx2 - (b1.x - a1.x) * dy2) / den;
    const long double s = ((b1.y - a1.y) * dx1 - (b1.x - a1.x) * dy1) / den;
    // A crossing at a1 or b1 counts as outside, one at a2 or b2 as inside.
    const bool onBoth = s >= kTiny && s <= 1 && t >= kTiny && t <= 1;
    if (!onBoth && segmentsOnly) return false;
    p = {a1.x + (a2.x - a1.x) * t, a1.y + (a2.y - a1.y) * t, a1.z};
    return true;
}

void BulgeToArc(const TAcadPoint& p1, const TAcadPoint& p2, TAcadPoint& center, double bulge,
                double& radius, double& startAngle, double& endAngle) {
    // A bulge is the tangent of a quarter of the swept angle. It must not be 0, as the sine below
    // would be 0 too. From (0, 0) to (2, 0) with bulge 1, theta is pi, r is 1 and the centre is
    // (1, 0).
    const double theta = static_cast<double>(4 * std::atan(static_cast<long double>(bulge)));
    const double h = static_cast<double>(Distance2D(p1, p2) / 2);
    const double r = static_cast<double>(h / std::sin(static_cast<long double>(theta) / 2));
    radius = std::fabs(r);
    const double turn = static_cast<double>(kHalfPiL - static_cast<long double>(theta) / 2);
    const double direction = static_cast<double>(AngleOf(p1, p2) + turn);
    // r still has the sign of the bulge here, which puts the centre of a clockwise arc on the
    // other side of the chord.
    center = PolarPoint(p1, direction, r);
    center.z = p1.z;
    // Arc records always run counter-clockwise: a clockwise bulge swaps the ends.
    if (bulge < 0) {
        startAngle = static_cast<double>(AngleOf(center, p2));
        endAngle = static_cast<double>(AngleOf(center, p1));
    } else {
        startAngle = static_cast<double>(AngleOf(center, p1));
        endAngle = static_cast<double>(AngleOf(center, p2));
    }
}

// Each axis is tested on its own and strictly, so a tolerance of 0 matches nothing, not even equal
// points.
bool SamePoint3D(const TAcadPoint& a, const TAcadPoint& b, double tolerance) {
    const long double tol = tolerance;
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

}  // namespace selvane
