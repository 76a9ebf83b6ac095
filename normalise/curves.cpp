#include "normalise/curves.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "geometry/geometry.h"
#include "model/common_attributes.h"
#include "normalise/growth.h"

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
    TAcadLineBlk& line = lines.emplace_back();
    line.st = st;
    line.ed = ed;
    return line;
}

// Appends lines along a circle: from the point at `first` (radians) through
// the points at start + step, start + 2*step ... (n of them, degrees) to the
// point at `last` (radians).
template <class Source>
void AppendChain(std::vector<TAcadLineBlk>& lines, const Source& src, int16 space, double first,
                 double startDegrees, double step, long long n, double last) {
    // Not CopyCommonAttributes: the source's space (67) is the -1 that hides
    // the replaced curve, and its chords must stay shown in the space the
    // curve was in.
    auto add = [&](const TAcadPoint& a, const TAcadPoint& b) {
        TAcadLineBlk& line = AppendChainLine(lines, a, b);
        line.code67 = space;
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

// The space a curve's chords are drawn in: its own, model space for one
// already retired.
int16 SpaceOfRetired(int16 code67) {
    return code67 > 0 ? code67 : 0;
}

// Finer steps than this are no use for chords and would only ask for
// millions of lines per curve.
constexpr double kFinestStep = 0.01;  // degrees

bool UsableStep(double step) {
    return std::isfinite(step) && step >= kFinestStep;
}

// Calls line(prev, cur) for every chord of the ellipse, d radians apart.
template <class Line>
void TraceEllipse(const TEllipseBlk& el, double d, Line line) {
    if (el.code60 != 0) return;
    const TAcadPoint& e = el.endpoint;
    const double a = static_cast<double>(std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z));
    // Without a major axis (or with unreadable numbers) there is no curve to
    // follow; dividing by it would only spread NaN through the model.
    if (!(a > 0) || !std::isfinite(a) || !std::isfinite(el.kaisi) || !std::isfinite(el.owari)) {
        return;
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
        if (!SamePoint3D(prev, cur, kSameTolerance)) line(prev, cur);
        prev = cur;
    }
}

// The chain of an arc: its whole steps from the start angle, and the angle
// (radians) of the point its last line ends at.
struct ArcChainPlan {
    long long steps = 0;
    double end = 0;
};

// Nothing when the arc's angles are not numbers.
std::optional<ArcChainPlan> PlanArcChain(double st, double ed, double divisor) {
    const double s = Radians(st);
    double e = Radians(ed);
    if (e < s) e = e + kTwoPi;
    double sweep = e - s;
    if (!std::isfinite(sweep)) return std::nullopt;
    ArcChainPlan plan;
    plan.end = Radians(ed);
    // End more than a full turn past the start: one turn covers the circle
    // (a huge difference would ask for billions of lines), and the chain
    // closes where it started; a line to the true end would cut across.
    if (sweep > kTwoPi) {
        sweep = kTwoPi;
        plan.end = s;
    }
    plan.steps = std::llround(std::nearbyint(static_cast<long double>(sweep) / divisor));
    return plan;
}

long long CircleSteps(double step) {
    return std::llround(std::nearbyint(kTwoPiL / Radians(step) - 0.5L));
}

bool ChosenArc(const TArcBlk& arc, bool all) {
    return arc.code60 == 0 && (all || !HasDefaultExtrusion(arc.code210));
}

bool ChosenCircle(const TCircleBlk& circle, bool all) {
    return circle.code60 == 0 && (all || !HasDefaultExtrusion(circle.code210));
}

std::size_t CountEllipseLines(const DrawingModel& model, double step) {
    if (!UsableStep(step)) return 0;
    const double d = static_cast<double>(kPiL * step / 180);
    std::size_t count = 0;
    for (const TEllipseBlk& el : model.ModelEllipses) {
        TraceEllipse(el, d, [&](const TAcadPoint&, const TAcadPoint&) { ++count; });
    }
    return count;
}

std::size_t CountArcLines(const DrawingModel& model, bool all, double step) {
    std::size_t count = 0;
    for (const TArcBlk& arc : model.ModelArcs) {
        if (ChosenArc(arc, all)) count += ArcChainLines(arc.st, arc.ed, step);
    }
    return count;
}

std::size_t CountCircleLines(const DrawingModel& model, bool all, double step) {
    if (!UsableStep(step)) return 0;
    const std::size_t perCircle = static_cast<std::size_t>(std::max(CircleSteps(step), 0LL)) + 1;
    std::size_t count = 0;
    for (const TCircleBlk& circle : model.ModelCircles) {
        if (ChosenCircle(circle, all)) count += perCircle;
    }
    return count;
}

}  // namespace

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
    // Nearly every row carries exactly (0, 0, 1): answer those without the
    // tolerance test.
    return code210 == kDefaultExtrusion || SamePoint3D(code210, kDefaultExtrusion, kSameTolerance);
}

std::size_t ArcChainLines(double st, double ed, double step) {
    if (!UsableStep(step)) return 0;
    const std::optional<ArcChainPlan> plan = PlanArcChain(st, ed, Radians(step));
    if (!plan) return 0;
    // A start more than a turn past the end gives no steps, only the closing
    // chord, as the chain draws it.
    return static_cast<std::size_t>(std::max(plan->steps, 0LL)) + 1;
}

std::size_t CountCurveLines(const DrawingModel& model, double step) {
    return CountEllipseLines(model, step) + CountArcLines(model, false, step) +
           CountCircleLines(model, false, step);
}

void TessellateEllipses(DrawingModel& model, double step) {
    if (!UsableStep(step)) return;
    const Appending growth(model.ModelLines, CountEllipseLines(model, step));
    const double d = static_cast<double>(kPiL * step / 180);
    for (const TEllipseBlk& el : model.ModelEllipses) {
        TraceEllipse(el, d, [&](const TAcadPoint& prev, const TAcadPoint& cur) {
            TAcadLineBlk& line = AppendChainLine(model.ModelLines, prev, cur);
            CopyCommonAttributes(el, line);
            // The chords are already in world coordinates.
            line.code210 = kDefaultExtrusion;
        });
    }
}

void TessellateArcs(DrawingModel& model, bool all, double step) {
    if (!UsableStep(step)) return;
    const Appending growth(model.ModelLines, CountArcLines(model, all, step));
    const double divisor = Radians(step);
    for (TArcBlk& arc : model.ModelArcs) {
        if (!ChosenArc(arc, all)) continue;
        const int16 space = SpaceOfRetired(arc.code67);
        arc.code67 = -1;
        const std::optional<ArcChainPlan> plan = PlanArcChain(arc.st, arc.ed, divisor);
        if (!plan) continue;
        AppendChain(model.ModelLines, arc, space, Radians(arc.st), arc.st, step, plan->steps,
                    plan->end);
    }
}

void TessellateCircles(DrawingModel& model, bool all, double step) {
    if (!UsableStep(step)) return;
    const Appending growth(model.ModelLines, CountCircleLines(model, all, step));
    const long long n = CircleSteps(step);
    for (TCircleBlk& circle : model.ModelCircles) {
        if (!ChosenCircle(circle, all)) continue;
        const int16 space = SpaceOfRetired(circle.code67);
        circle.code67 = -1;
        AppendChain(model.ModelLines, circle, space, 0, 0, step, n, 0);
    }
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
