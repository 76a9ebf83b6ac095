// Plane geometry on TAcadPoint. Everything works in the x/y plane at extended
// precision; z is carried along where a point is produced. Angles in radians.
#pragma once

#include "model/records.h"

namespace selvane {

inline constexpr long double kPiL = 3.141592653589793238462643383279502884L;
inline constexpr long double kHalfPiL = kPiL / 2;
inline constexpr long double kThreeHalfPiL = 3 * kPiL / 2;
inline constexpr long double kTwoPiL = 2 * kPiL;
// The doubles nearest to the quarter angles.
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kThreeHalfPi = 4.71238898038469;
inline constexpr double kTwoPi = 6.283185307179586;
// Degree conversions at extended precision.
inline constexpr long double kDegToRad = kPiL / 180;
inline constexpr long double kRadToDeg = 57.29577951308232088L;

// Points as vectors, coordinate by coordinate, at extended precision.
inline TAcadPoint operator+(const TAcadPoint& a, const TAcadPoint& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline TAcadPoint operator-(const TAcadPoint& a, const TAcadPoint& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
// Each coordinate times its own factor (a block reference's x, y and z scales).
inline TAcadPoint operator*(const TAcadPoint& a, const TAcadPoint& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
TAcadPoint CrossProduct(const TAcadPoint& a, const TAcadPoint& b);
// v scaled to length 1 (the length rounded to a double); v itself when its
// length is 0.
TAcadPoint NormalizeVector(const TAcadPoint& v);
// Turns p clockwise in the x/y plane by a radians (callers pass the negated
// angle); the second form takes the angle's cosine and sine.
TAcadPoint RotatePoint(const TAcadPoint& p, double a);
TAcadPoint RotatePoint(const TAcadPoint& p, long double cosine, long double sine);

TAcadPoint MakePoint(long double x, long double y, long double z);
TAcadPoint PolarPoint(const TAcadPoint& base, double angle, double distance);
long double Distance2D(const TAcadPoint& a, const TAcadPoint& b);
long double AngleOf(const TAcadPoint& from, const TAcadPoint& to);
bool IntersectLines(const TAcadPoint& a1, const TAcadPoint& a2, const TAcadPoint& b1,
                    const TAcadPoint& b2, bool segmentsOnly, TAcadPoint& p);
void BulgeToArc(const TAcadPoint& p1, const TAcadPoint& p2, TAcadPoint& center, double bulge,
                double& radius, double& startAngle, double& endAngle);
bool SamePoint3D(const TAcadPoint& a, const TAcadPoint& b, double tolerance);

}  // namespace selvane
