// Elliptic arcs as polylines in pixel space, limited to the part that falls
// in a window. Canvases that have no arc of their own use it, and the
// renderer uses it for arcs too large for integer pixel boxes.
#pragma once

#include <cstddef>
#include <vector>

namespace selvane {

struct TPointF {
    double x = 0;
    double y = 0;
};

// An axis-aligned ellipse on screen (y grows downward): the point of
// parameter t is (cx + a cos t, cy - b sin t), so t grows counter-clockwise
// as seen on the screen.
struct ScreenEllipse {
    double cx = 0;
    double cy = 0;
    double a = 0;
    double b = 0;
};

// Parameter of the ellipse point on the ray from the centre toward (px, py);
// 0 when the point is the centre.
double RadialParameter(const ScreenEllipse& e, double px, double py);

// The polylines that follow the arc from parameter t0 over `sweep`
// (0 < sweep <= 2 pi) inside the window [x0, x1] x [y0, y1], with a chord
// error of at most `tolerance` pixels; pieces outside the window are left
// out. The arc's own end points are exact. Both lists are emptied first;
// polyline i is points[starts[i]] up to (not including) points[starts[i + 1]]
// or the end, so that a caller can reuse the buffers from arc to arc.
struct ArcPolylineBuffer {
    std::vector<TPointF> points;
    std::vector<std::size_t> starts;
    std::size_t Count() const { return starts.size(); }
    std::size_t End(std::size_t i) const {
        return i + 1 < starts.size() ? starts[i + 1] : points.size();
    }
};

void ArcPolylines(const ScreenEllipse& e, double t0, double sweep, double x0, double y0, double x1,
                  double y1, double tolerance, ArcPolylineBuffer& out);

}  // namespace selvane
