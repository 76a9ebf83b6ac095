#include "dxf/scope_kinds.h"

#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "text/replace_all.h"

namespace selvane {
namespace {

TAcadPoint Add(const TAcadPoint& a, const TAcadPoint& b) {
    return TAcadPoint{a.x + b.x, a.y + b.y, a.z + b.z};
}
TAcadPoint Times(const TAcadPoint& a, long double k) {
    return TAcadPoint{a.x * k, a.y * k, a.z * k};
}

void Close(std::vector<TAcadPoint>& outline) {
    if (outline.size() > 1 && !(outline.front() == outline.back())) {
        outline.push_back(outline.front());
    }
}

// Two clip points are opposite corners of a rectangle; more are a polygon.
std::vector<TAcadPoint> ClipCorners(const std::vector<TAcadPoint>& clip) {
    if (clip.size() != 2) return clip;
    const TAcadPoint& a = clip[0];
    const TAcadPoint& b = clip[1];
    return {a, TAcadPoint{b.x, a.y, 0}, b, TAcadPoint{a.x, b.y, 0}};
}

// Pixel coordinates run right and down from the centre of the top-left
// pixel; the insertion point is the lower-left corner of the image.
TAcadPoint PixelToWorld(const TFrameBlk& f, const TAcadPoint& p) {
    return Add(f.base, Add(Times(f.u, p.x + 0.5L), Times(f.v, f.pixels.y - 0.5L - p.y)));
}

std::vector<TAcadPoint> ImageOutline(const TFrameBlk& f) {
    std::vector<TAcadPoint> outline;
    if (f.clip.size() >= 2) {
        for (const TAcadPoint& p : ClipCorners(f.clip)) outline.push_back(PixelToWorld(f, p));
    } else {
        const TAcadPoint across = Times(f.u, f.pixels.x);
        const TAcadPoint up = Times(f.v, f.pixels.y);
        outline = {f.base, Add(f.base, across), Add(Add(f.base, across), up), Add(f.base, up)};
    }
    Close(outline);
    return outline;
}

// Clip points are the underlay's own coordinates: scaled, rotated and placed
// at its insertion point like a block's.
std::vector<TAcadPoint> UnderlayOutline(const TFrameBlk& f) {
    std::vector<TAcadPoint> outline;
    if (f.clip.size() < 2) return outline;
    const long double a = f.rotate * std::numbers::pi_v<long double> / 180;
    const long double c = std::cos(a);
    const long double s = std::sin(a);
    for (const TAcadPoint& p : ClipCorners(f.clip)) {
        const long double x = p.x * f.scale.x;
        const long double y = p.y * f.scale.y;
        outline.push_back(TAcadPoint{f.base.x + x * c - y * s, f.base.y + x * s + y * c, f.base.z});
    }
    Close(outline);
    return outline;
}

}  // namespace

void ShapePoint(TAcadLineBlk& row) {
    row.ed = row.st;
    row.shape = TLineShape::Point;
}

void ShapeXline(TAcadLineBlk& row, bool ray) {
    const TAcadPoint d = row.ed;
    const long double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    row.ed = length > 0 ? Add(row.st, Times(d, 1 / length)) : row.st;
    row.shape = ray ? TLineShape::Ray : TLineShape::Infinite;
}

void ShapeTolerance(TTextBlk& row, double height) {
    ReplaceAll(row.str, "%%v", " | ");
    ReplaceAll(row.str, "%%V", " | ");
    ReplaceAll(row.str, "^J", "\\P");
    row.mtflag = true;
    row.code71 = 1;  // top left at the insertion point
    row.code40 = height;
}

std::vector<TAcadPoint> FrameOutline(const TFrameBlk& frame) {
    return frame.underlay ? UnderlayOutline(frame) : ImageOutline(frame);
}

}  // namespace selvane
