/*
 * Turns a line row into the segments to draw: two crossing strokes for a point, the stored ends
 * for a segment, or ends pushed out along the row's direction for other shapes.
 */
#include "render/line_shapes.h"

#include <algorithm>
#include <cmath>

namespace selvane {
namespace {

constexpr long double kMarkPixels = 3;  // half the width of a point's cross

TAcadPoint Along(const TAcadPoint& p, long double dx, long double dy, long double t) {
    return TAcadPoint{p.x + dx * t, p.y + dy * t, p.z};
}

}  // namespace

DrawnSegments SegmentsOf(const TAcadLineBlk& row, const TAcadPoint& min, const TAcadPoint& max,
                         double s) {
    DrawnSegments out;
    const TAcadPoint& p = row.st;
    if (row.shape == TLineShape::Point) {
        const long double r = kMarkPixels * s;
        out.count = 2;
        out.st = {TAcadPoint{p.x - r, p.y, p.z}, TAcadPoint{p.x, p.y - r, p.z}};
        out.ed = {TAcadPoint{p.x + r, p.y, p.z}, TAcadPoint{p.x, p.y + r, p.z}};
        return out;
    }
    out.count = 1;
    out.st[0] = row.st;
    out.ed[0] = row.ed;
    if (row.shape == TLineShape::Segment) return out;
    const long double dx = row.ed.x - row.st.x;
    const long double dy = row.ed.y - row.st.y;
    const long double length = std::hypot(dx, dy);
    // Coinciding ends give no direction to extend along, and a NaN length fails this test too; the
    // stored ends are then returned as they are.
    if (!(length > 0)) return out;
    // Past the farthest corner of the view from the base point.
    const long double farX = std::max(std::fabs(min.x - p.x), std::fabs(max.x - p.x));
    const long double farY = std::max(std::fabs(min.y - p.y), std::fabs(max.y - p.y));
    // A multiple of the st-to-ed vector: far distances 30 and 40, s = 1 and length 2 give (50 + 1)
    // / 2 = 25.5, one pixel beyond the corner's distance.
    const long double reach = (std::hypot(farX, farY) + s) / length;
    out.ed[0] = Along(p, dx, dy, reach);
    // A ray keeps its base point as the start.
    if (row.shape == TLineShape::Infinite) out.st[0] = Along(p, dx, dy, -reach);
    return out;
}

}  // namespace selvane
