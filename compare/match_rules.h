// When two primitives of the same kind count as the same: the point tests are
// strict and formed at extended precision, radius, angle and height tests
// allow equality and are formed as doubles. Layer, colour, linetype,
// paper-space flag, rotation and width factor play no part.
#pragma once

#include <cmath>

#include "model/records.h"

namespace selvane {

// |a.x - b.x| < tolerance and |a.y - b.y| < tolerance; z ignored. A zero,
// negative or NaN tolerance is never met.
inline bool SamePoint2D(const TAcadPoint& a, const TAcadPoint& b, double tolerance) {
    const long double t = tolerance;
    return std::fabs(a.x - b.x) < t && std::fabs(a.y - b.y) < t;
}

// Start is compared with start and end with end: a reversed line is no partner.
inline bool LinesMatch(const TAcadLineBlk& a, const TAcadLineBlk& b, double t) {
    return SamePoint2D(a.st, b.st, t) && SamePoint2D(a.ed, b.ed, t) && a.shape == b.shape;
}

inline bool CirclesMatch(const TCircleBlk& a, const TCircleBlk& b, double t) {
    return SamePoint2D(a.center, b.center, t) && std::fabs(a.hankei - b.hankei) <= t;
}

// Angles as the slot holds them (end raised by 360 where the start exceeded
// it), in degrees, with no wrap-around.
inline bool ArcsMatch(const TArcBlk& a, const TArcBlk& b, double t) {
    return SamePoint2D(a.center, b.center, t) && std::fabs(a.hankei - b.hankei) <= t &&
           std::fabs(a.st - b.st) <= t && std::fabs(a.ed - b.ed) <= t;
}

// The point a text is compared by: the insertion point for MTEXT and for
// left/baseline-style justifications, else the alignment point.
inline const TAcadPoint& TextReferencePoint(const TTextBlk& row) {
    if (row.mtflag) return row.pt10;
    if ((row.code72 == 0 || row.code72 == 3 || row.code72 == 5) && row.code73 == 0) return row.pt10;
    return row.pt11;
}

// An invisible attribute takes no part in the comparison.
inline bool IsInvisibleText(const TTextBlk& row) {
    return (row.code70 & 1) != 0;
}

// Content compared byte by byte (UTF-8), so letter case counts.
inline bool TextsMatch(const TTextBlk& a, const TTextBlk& b, double t) {
    return SamePoint2D(TextReferencePoint(a), TextReferencePoint(b), t) &&
           std::fabs(a.code40 - b.code40) <= t && a.str == b.str;
}

}  // namespace selvane
