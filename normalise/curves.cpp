#include "normalise/curves.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "geometry/geometry.h"

namespace selvane {
namespace {

constexpr double kSameTolerance = 1e-5;
// Beyond this the x axis of the OCS is built from the world z axis.
constexpr long double kArbitraryAxisLimit = 1.0L / 64;

// Radians of a degree value, rounded to a double.
double Radians(double degrees) {
    return static_cast<double>(degrees * kDegToRad);
}

TAcadLineBlk& AppendChainLine(std::vector<TAcadLineBlk>& lines, const TAcadPoint& st,
                              const TAcadPoint& ed) {
    TAcadLineBlk& line = AppendRow(lines);
    line.st = st;
    line.ed = ed;
    return line;
}

// Appends lines along a circle: from the point at `first` (radians) through
// the points at start + step, start + 2*step ... (n of them, degrees) to the
// point at `last` (radians).
template <class Source>
void AppendChain(std::vector<TAcadLineBlk>& lines, const Source& src, double first,
                 double startDegrees, double step, long long n, double last) {
    auto add = [&](const TAcadPoint& a, const TAcadPoint& b) {
        TAcadLineBlk& line = AppendChainLine(lines, a, b);
        line.code210 = src.code210;
        line.layer = src.layer;
        line.ltype = src.ltype;
        line.color = src.color;
    };
    TAcadPoint current = PolarPoint(src.center, first, src.hankei);
    double h = startDegrees + step;
    for (long long i = 0; i < n; ++i) {
        const TAcadPoint next = PolarPoint(src.center, Radians(h), src.hankei);
        add(current, next);
        current = next;
        h = h + step;
    }
    add(current, PolarPoint(src.center, last, src.hankei));
}

bool UsableStep(double step) {
    return std::isfinite(step) && step > 0;
}

}  // namespace

TAcadPoint CrossProduct(const TAcadPoint& a, const TAcadPoint& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

TAcadPoint NormalizeVector(const TAcadPoint& v) {
    const double length = static_cast<double>(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
    if (length > 0) return {v.x / length, v.y / length, v.z / length};
    return v;
}

TAcadPoint AxesToWorld(const TAcadPoint& p, const TAcadPoint& o, const TAcadPoint& X,
                       const TAcadPoint& Y, const TAcadPoint& Z) {
    return {o.x + p.x * X.x + p.y * Y.x + p.z * Z.x, o.y + p.x * X.y + p.y * Y.y + p.z * Z.y,
            o.z + p.x * X.z + p.y * Y.z + p.z * Z.z};
}

TAcadPoint OcsToWcs(const TAcadPoint& p, const TAcadPoint& N) {
    const bool nearZ = std::fabs(N.x) < kArbitraryAxisLimit && std::fabs(N.y) < kArbitraryAxisLimit;
    const TAcadPoint W = nearZ ? TAcadPoint{0, 1, 0} : TAcadPoint{0, 0, 1};
    const TAcadPoint ax = NormalizeVector(CrossProduct(W, N));
    const TAcadPoint ay = NormalizeVector(CrossProduct(N, ax));
    return AxesToWorld(p, TAcadPoint{}, ax, ay, N);
}

bool HasDefaultExtrusion(const TAcadPoint& code210) {
    return SamePoint3D(code210, kDefaultExtrusion, kSameTolerance);
}

void TessellateEllipses(DrawingModel& model, double step, Spare spare) {
    if (!UsableStep(step)) return;
    const double d = static_cast<double>(kPiL * step / 180);
    for (const TEllipseBlk& el : model.ModelEllipses) {
        if (el.code60 != 0) continue;
        const TAcadPoint& e = el.endpoint;
        const double a = static_cast<double>(std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z));
        // Without a major axis (or with unreadable numbers) there is no curve
        // to follow; dividing by it would only spread NaN through the model.
        if (!(a > 0) || !std::isfinite(a) || !std::isfinite(el.kaisi) || !std::isfinite(el.owari)) {
            continue;
        }
        const TAcadPoint U{e.x / a, e.y / a, e.z / a};
        const TAcadPoint& N = el.code210;
        const TAcadPoint V = CrossProduct(U, N);
        const double k = el.henpei;
        auto at = [&](double t) {
            const TAcadPoint p = PolarPoint(TAcadPoint{}, t, a);
            return AxesToWorld(TAcadPoint{p.x, -k * p.y, 0}, el.center, U, V, N);
        };
        // More than a full turn only draws the same curve again (and a huge
        // parameter range would never end).
        double owari = el.owari;
        if (owari - el.kaisi > kTwoPi) owari = el.kaisi + kTwoPi;

        TAcadPoint prev = at(el.kaisi);
        double t = el.kaisi;
        while (owari > t) {
            double next = t + d;
            if (next == t) next = owari;  // the step is below the resolution of t
            t = next;
            if (t > owari) t = owari;
            const TAcadPoint cur = at(t);
            if (!SamePoint3D(prev, cur, kSameTolerance)) {
                TAcadLineBlk& line = AppendChainLine(model.ModelLines, prev, cur);
                line.code210 = kDefaultExtrusion;
                line.layer = el.layer;
                line.ltype = el.ltype;
                line.color = el.color;
            }
            prev = cur;
        }
    }
    EndTable(model.ModelLines, spare);
}

void TessellateArcs(DrawingModel& model, bool all, double step, Spare spare) {
    if (!UsableStep(step)) return;
    const double divisor = Radians(step);
    for (TArcBlk& arc : model.ModelArcs) {
        if (arc.code60 != 0 || (!all && HasDefaultExtrusion(arc.code210))) continue;
        arc.code67 = -1;
        const double s = Radians(arc.st);
        double e = Radians(arc.ed);
        if (e < s) e = e + kTwoPi;
        double sweep = e - s;
        if (!std::isfinite(sweep)) continue;
        // Angles more than a full turn apart: one turn covers the circle,
        // and a huge difference would ask for billions of lines.
        if (sweep > kTwoPi) sweep = kTwoPi;
        const long long n = std::llround(std::nearbyint(static_cast<long double>(sweep) / divisor));
        AppendChain(model.ModelLines, arc, s, arc.st, step, n, Radians(arc.ed));
    }
    EndTable(model.ModelLines, spare);
}

void TessellateCircles(DrawingModel& model, bool all, double step, Spare spare) {
    if (!UsableStep(step)) return;
    const double divisor = Radians(step);
    const long long n = std::llround(std::nearbyint(kTwoPiL / divisor - 0.5L));
    for (TCircleBlk& circle : model.ModelCircles) {
        if (circle.code60 != 0 || (!all && HasDefaultExtrusion(circle.code210))) continue;
        circle.code67 = -1;
        AppendChain(model.ModelLines, circle, 0, 0, step, n, 0);
    }
    EndTable(model.ModelLines, spare);
}

void LinesToWorld(DrawingModel& model) {
    for (TAcadLineBlk& line : model.ModelLines) {
        if (HasDefaultExtrusion(line.code210)) continue;
        line.st = OcsToWcs(line.st, line.code210);
        line.ed = OcsToWcs(line.ed, line.code210);
    }
}

void TextsToWorld(DrawingModel& model) {
    for (TTextBlk& text : model.ModelTexts) {
        if (HasDefaultExtrusion(text.code210)) continue;
        const TAcadPoint& N = text.code210;
        text.pt10 = OcsToWcs(text.pt10, N);
        text.pt11 = OcsToWcs(text.pt11, N);
        // The rotation follows the plane direction of the OCS x axis.
        const TAcadPoint a = OcsToWcs(TAcadPoint{0, 0, 0}, N);
        const TAcadPoint b = OcsToWcs(TAcadPoint{100, 0, 0}, N);
        text.code50 = text.code50 + static_cast<double>(AngleOf(a, b) * kRadToDeg);
    }
}

}  // namespace selvane
