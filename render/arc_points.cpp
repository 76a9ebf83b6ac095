#include "render/arc_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace selvane {

namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;

TPointF PointAt(const ScreenEllipse& e, double t) {
    return {e.cx + e.a * std::cos(t), e.cy - e.b * std::sin(t)};
}

}  // namespace

double RadialParameter(const ScreenEllipse& e, double px, double py) {
    const double dx = px - e.cx;
    const double dy = e.cy - py;  // upward positive
    if (dx == 0 && dy == 0) return 0;
    // (a cos t, b sin t) is parallel to (dx, dy).
    return std::atan2(dy * e.a, dx * e.b);
}

void ArcPolylines(const ScreenEllipse& e, double t0, double sweep, double x0, double y0, double x1,
                  double y1, double tolerance, ArcPolylineBuffer& out) {
    out.points.clear();
    out.starts.clear();
    if (!std::isfinite(e.cx) || !std::isfinite(e.cy) || !std::isfinite(e.a) ||
        !std::isfinite(e.b) || !std::isfinite(t0) || !(sweep > 0) || !(tolerance > 0)) {
        return;
    }
    sweep = std::min(sweep, kFullTurn);
    const double t1 = t0 + sweep;

    // Where the ellipse crosses the window's edge lines, within the sweep.
    std::array<double, 10> cuts{t0, t1};
    std::size_t count = 2;
    auto addCut = [&](double t) {
        t -= std::floor((t - t0) / kFullTurn) * kFullTurn;
        if (t > t0 && t < t1 && count < cuts.size()) cuts[count++] = t;
    };
    if (e.a > 0) {
        for (double X : {x0, x1}) {
            const double v = (X - e.cx) / e.a;
            if (std::fabs(v) <= 1) {
                addCut(std::acos(v));
                addCut(-std::acos(v));
            }
        }
    }
    if (e.b > 0) {
        for (double Y : {y0, y1}) {
            const double v = (e.cy - Y) / e.b;
            if (std::fabs(v) <= 1) {
                addCut(std::asin(v));
                addCut(std::numbers::pi - std::asin(v));
            }
        }
    }
    std::sort(cuts.begin(), cuts.begin() + static_cast<std::ptrdiff_t>(count));

    // Chord error r (1 - cos(step / 2)) <= tolerance; 2 sqrt(2 t / r) is a
    // little below the exact 2 acos(1 - t / r). At least eight steps a turn.
    const double r = std::max(e.a, e.b);
    double step = std::numbers::pi / 4;
    if (r > tolerance) step = std::min(step, 2 * std::sqrt(2 * tolerance / r));

    const double eps = 1e-6;
    bool open = false;  // the last polyline in `out` ends where this piece starts
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const double ta = cuts[i];
        const double tb = cuts[i + 1];
        if (!(tb > ta)) continue;
        const TPointF mid = PointAt(e, (ta + tb) / 2);
        const bool inside =
            mid.x >= x0 - eps && mid.x <= x1 + eps && mid.y >= y0 - eps && mid.y <= y1 + eps;
        if (!inside) {
            open = false;
            continue;
        }
        if (!open) {
            out.starts.push_back(out.points.size());
            out.points.push_back(PointAt(e, ta));
        }
        open = true;
        const double n = std::ceil((tb - ta) / step);
        const long steps = n < 1 ? 1 : static_cast<long>(std::min(n, 1e6));
        // Turn (cos t, sin t) by a fixed angle instead of a sine and cosine
        // per point; the last point is computed afresh.
        const double dt = (tb - ta) / static_cast<double>(steps);
        const double cd = std::cos(dt);
        const double sd = std::sin(dt);
        double c = std::cos(ta);
        double sn = std::sin(ta);
        for (long k = 1; k < steps; ++k) {
            const double c2 = c * cd - sn * sd;
            sn = sn * cd + c * sd;
            c = c2;
            out.points.push_back({e.cx + e.a * c, e.cy - e.b * sn});
        }
        out.points.push_back(PointAt(e, tb));
    }
}

}  // namespace selvane
