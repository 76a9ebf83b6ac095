#include "render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>

#include "geometry/boxes.h"
#include "geometry/geometry.h"
#include "model/layers.h"
#include "render/arc_points.h"
#include "render/line_shapes.h"
#include "render/text_renderer.h"

namespace selvane {

namespace {

// Degrees to radians for drawing arcs.
constexpr long double kArcDegree = 0.017453292519943295769L;
// Arcs of 0.01 degree or less whose ends meet in one pixel are a dot.
constexpr double kTinySweep = 0.00017453292519943296;
// Pixel coordinates up to here are drawn as computed; lines reaching further
// are clipped first so that their direction survives the integer pixels.
constexpr long double kSafePixel = 1 << 24;

void SetPen(Canvas& canvas, int width, TColor colour, TPenStyle style) {
    if (canvas.PenWidth() != width) canvas.SetPenWidth(width);
    if (canvas.PenColor() != colour) canvas.SetPenColor(colour);
    if (canvas.PenStyle() != style) canvas.SetPenStyle(style);
}

// Liang-Barsky: keeps the part of the segment inside [-lim, lim]^2.
bool ClipSegment(long double& x0, long double& y0, long double& x1, long double& y1,
                 long double lim) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) {
        return false;
    }
    const long double dx = x1 - x0;
    const long double dy = y1 - y0;
    long double t0 = 0;
    long double t1 = 1;
    const long double p[4] = {-dx, dx, -dy, dy};
    const long double q[4] = {x0 + lim, lim - x0, y0 + lim, lim - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const long double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
    }
    const long double nx0 = x0 + t0 * dx;
    const long double ny0 = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = nx0;
    y0 = ny0;
    return true;
}

// The view rectangle with a margin far above rounding, for quick rejection:
// a box that stays clear of the rectangle by more than the margin cannot
// have a side crossing one of the view's. Most rows of a zoomed-in view are
// rejected so, before the exact side-by-side tests.
struct ViewBox {
    TAcadPoint min;
    TAcadPoint max;
    long double margin = 0;
    ViewBox(const TAcadPoint& lo, const TAcadPoint& hi)
        : min(lo),
          max(hi),
          margin(1e-9L * (std::fabs(lo.x) + std::fabs(lo.y) + std::fabs(hi.x) + std::fabs(hi.y) +
                          (hi.x - lo.x) + (hi.y - lo.y))) {}
    bool Clear(long double x0, long double y0, long double x1, long double y1) const {
        return x0 > max.x + margin || x1 < min.x - margin || y0 > max.y + margin ||
               y1 < min.y - margin;
    }
};

bool Inside(const TAcadPoint& p, const TAcadPoint& min, const TAcadPoint& max) {
    return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
}

// Whether a side of the view rectangle crosses a side of the box.
bool SidesCross(const TAcadPoint& min, const TAcadPoint& max, const TBox& box) {
    const TAcadPoint view[5] = {min, {min.x, max.y, 0}, max, {max.x, min.y, 0}, min};
    const TAcadPoint& bmin = box.min;
    const TAcadPoint& bmax = box.max;
    const TAcadPoint ring[5] = {bmin, {bmin.x, bmax.y, 0}, bmax, {bmax.x, bmin.y, 0}, bmin};
    TAcadPoint crossing;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (IntersectLines(view[i], view[i + 1], ring[j], ring[j + 1], true, crossing)) {
                return true;
            }
        }
    }
    return false;
}

double ArcRadians(double degrees) {
    return static_cast<double>(degrees * kArcDegree);
}

// PolarPoint with one argument reduction instead of two (sincosl gives the
// very bits of sinl and cosl); the radial points of every arc go through it.
TAcadPoint RadialPoint(const TAcadPoint& base, double angle, double distance) {
    if (angle == 0.0 || angle == kHalfPi || angle == kPi || angle == kThreeHalfPi) {
        return PolarPoint(base, angle, distance);
    }
    long double sine;
    long double cosine;
    ::sincosl(angle, &sine, &cosine);
    const long double d = distance;
    return {base.x + d * cosine, base.y + d * sine, base.z};
}

// The canvas runs an arc counter-clockwise from one radial to the other,
// so what it draws of a sweep is the sweep's part of a turn, in (0, 2 pi].
double TurnPart(double sweep) {
    const double part = std::fmod(sweep, kTwoPi);
    return part > 0 ? part : part + kTwoPi;
}

// What DrawArc puts on the canvas for a sweep (end - start, end already
// raised once past start) whose end pixels do or do not coincide.
enum class ArcCover : std::uint8_t { Part, Whole, Dot };

// Sweeps may miss a whole turn by the rounding of two angles in degrees.
constexpr double kTurnSlack = 1e-9;

ArcCover CoverOf(double sweep, bool samePixel) {
    // A turn or more covers the circle, wherever its ends are.
    if (sweep >= kTwoPi - kTurnSlack) return ArcCover::Whole;
    if (!samePixel) return ArcCover::Part;
    // A circle is start = end; ends that meet after most of a turn close it.
    if (std::fabs(sweep) <= kTinySweep || TurnPart(sweep) > kPi) return ArcCover::Whole;
    return ArcCover::Dot;
}

// An arc or circle whose pixel box does not fit the integer pixel range:
// drawn as line pieces, only where it passes the image.
void DrawHugeArc(Canvas& canvas, TPixel centrePixel, const TAcadPoint& centre, double radius,
                 double start, double sweep, double s) {
    const long double r = radius / s;
    const ScreenEllipse e{static_cast<double>(centrePixel.X + centre.x / s),
                          static_cast<double>(centrePixel.Y - centre.y / s), static_cast<double>(r),
                          static_cast<double>(r)};
    ArcPolylineBuffer pieces;
    const double margin = 2;
    ArcPolylines(e, start, sweep, -margin, -margin, 2.0 * centrePixel.X + 1 + margin,
                 2.0 * centrePixel.Y + 1 + margin, 0.25, pieces);
    for (std::size_t i = 0; i < pieces.Count(); ++i) {
        const std::size_t first = pieces.starts[i];
        canvas.MoveTo(RoundPixel(pieces.points[first].x), RoundPixel(pieces.points[first].y));
        for (std::size_t k = first + 1; k < pieces.End(i); ++k) {
            canvas.LineTo(RoundPixel(pieces.points[k].x), RoundPixel(pieces.points[k].y));
        }
    }
}

void DrawArcRow(Canvas& canvas, TPixel centrePixel, const TArcRow& row, const TAcadPoint& centre,
                int penWidth, TColor colour, double s) {
    const TAcadPoint c = RelativeToCentre(row.center, centre);
    const double ed = DrawnArcEnd(row);
    const double start = ArcRadians(row.st);
    const double end = ArcRadians(ed);
    if (std::fabs(ed - row.st) > 1) {
        DrawArc(canvas, centrePixel, {c, row.hankei, start, end}, {row.PenStyle, penWidth, colour},
                s);
    } else {
        DrawLine(canvas, centrePixel, PolarPoint(c, start, row.hankei),
                 PolarPoint(c, end, row.hankei), {row.PenStyle, penWidth, colour}, s);
    }
}

// A redraw reads a few fields of rows a few hundred bytes long; with
// thinning it skips four rows in five, which the processor's own prefetching
// does not follow. Asking for rows a little ahead keeps it from waiting.
constexpr std::size_t kPrefetchRows = 8;

// GCC drops a __builtin_prefetch under this early return as dead code (the
// branch has no other effect); an asm statement cannot be dropped.
inline void PrefetchLine(const char* p) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*p));
#else
    __builtin_prefetch(p);
#endif
}

template <class Row>
void Prefetch(const std::vector<Row>& table, std::size_t i) {
    if (i >= table.size()) return;
    // Every cache line the row touches: a row rarely starts on a line's edge.
    const char* row = reinterpret_cast<const char*>(table.data() + i);
    for (std::size_t at = 0; at < sizeof(Row); at += 64) PrefetchLine(row + at);
    PrefetchLine(row + sizeof(Row) - 1);
}

// A view frame worked out: its drawing units per pixel and the drawing
// rectangle the canvas covers.
struct Frame {
    double unitsPerPixel = 0;
    TAcadPoint min;
    TAcadPoint max;
};

bool MakeFrame(const ViewFrame& view, Frame& frame) {
    if (ViewDrawsNothing(view.worldWidth, view.worldHeight, view.dispScale)) return false;
    frame.unitsPerPixel = ViewScale(view.worldWidth, view.worldHeight, view.pixelWidth,
                                    view.pixelHeight, view.dispScale);
    ViewRect(view.centre, view.pixelWidth, view.pixelHeight, frame.unitsPerPixel, frame.min,
             frame.max);
    return true;
}

}  // namespace

void FillCanvas(Canvas& canvas, int w, int h, TColor colour) {
    if (canvas.BrushStyle() != TBrushStyle::Solid) canvas.SetBrushStyle(TBrushStyle::Solid);
    if (canvas.BrushColor() != colour) canvas.SetBrushColor(colour);
    if (canvas.PenColor() != colour) canvas.SetPenColor(colour);
    if (canvas.PenMode() != TPenMode::Copy) canvas.SetPenMode(TPenMode::Copy);
    // A dashed outline would leave the last picture's pixels in its gaps.
    if (canvas.PenStyle() != TPenStyle::Solid) canvas.SetPenStyle(TPenStyle::Solid);
    canvas.Rectangle(0, 0, w, h);
    canvas.SetPenColor(0xFFFFFF);
}

void DrawLine(Canvas& canvas, TPixel centrePixel, const TAcadPoint& st, const TAcadPoint& ed,
              Stroke stroke, double s) {
    long double x0 = st.x / s;
    long double y0 = -st.y / s;
    long double x1 = ed.x / s;
    long double y1 = -ed.y / s;
    // As WorldToPixel maps them, unless an end lies too far out.
    if (!(std::fabs(x0) <= kSafePixel && std::fabs(y0) <= kSafePixel &&
          std::fabs(x1) <= kSafePixel && std::fabs(y1) <= kSafePixel)) {
        if (!ClipSegment(x0, y0, x1, y1, kSafePixel)) return;
    }
    const TPixel a{centrePixel.X + RoundPixel(x0), centrePixel.Y + RoundPixel(y0)};
    const TPixel b{centrePixel.X + RoundPixel(x1), centrePixel.Y + RoundPixel(y1)};
    SetPen(canvas, stroke.width, stroke.colour, stroke.style);
    canvas.MoveTo(a.X, a.Y);
    canvas.LineTo(b.X, b.Y);
}

void DrawArc(Canvas& canvas, TPixel centrePixel, const ArcShape& arc, Stroke stroke, double s) {
    const TAcadPoint& centre = arc.centre;
    const double radius = arc.radius;
    const double start = arc.start;
    double end = arc.end;
    const TColor colour = stroke.colour;
    // The radius in pixels rounds (halves to even) to less than 1.
    if (!(radius / s > 0.5)) {
        const TPixel p = WorldToPixel(centre, centrePixel, s);
        canvas.SetPixel(p.X, p.Y, colour);
        return;
    }
    const TPixel S = WorldToPixel(RadialPoint(centre, start, radius), centrePixel, s);
    TPixel E = WorldToPixel(RadialPoint(centre, end, radius), centrePixel, s);
    if (end < start) end += kTwoPi;
    const ArcCover cover = CoverOf(end - start, S == E);
    if (cover == ArcCover::Dot) {
        const TPixel p = WorldToPixel(centre, centrePixel, s);
        canvas.SetPixel(p.X, p.Y, colour);
        return;
    }
    // Coinciding radials make the canvas draw the whole ellipse.
    if (cover == ArcCover::Whole) E = S;
    const long double reachX = std::fabs(centre.x / s) + radius / s;
    const long double reachY = std::fabs(centre.y / s) + radius / s;
    if (!(reachX <= kSafePixel && reachY <= kSafePixel)) {
        SetPen(canvas, stroke.width, colour, stroke.style);
        const double sweep = cover == ArcCover::Whole ? kTwoPi : TurnPart(end - start);
        DrawHugeArc(canvas, centrePixel, centre, radius, start, sweep, s);
        return;
    }
    const TPixel TL = WorldToPixel({centre.x - radius, centre.y + radius, 0}, centrePixel, s);
    const TPixel BR = WorldToPixel({centre.x + radius, centre.y - radius, 0}, centrePixel, s);
    SetPen(canvas, stroke.width, colour, stroke.style);
    canvas.Arc(TL.X, TL.Y, BR.X, BR.Y, S.X, S.Y, E.X, E.Y);
}

namespace {

bool LineShows(const TLineRow& row, const ViewBox& v) {
    const TAcadPoint& min = v.min;
    const TAcadPoint& max = v.max;
    if (Inside(row.st, min, max) && Inside(row.ed, min, max)) return true;
    if (v.Clear(std::min(row.st.x, row.ed.x), std::min(row.st.y, row.ed.y),
                std::max(row.st.x, row.ed.x), std::max(row.st.y, row.ed.y))) {
        return false;
    }
    const TAcadPoint topLeft{min.x, max.y, 0};
    const TAcadPoint bottomRight{max.x, min.y, 0};
    TAcadPoint crossing;
    return IntersectLines(row.st, row.ed, min, topLeft, true, crossing) ||
           IntersectLines(row.st, row.ed, min, bottomRight, true, crossing) ||
           IntersectLines(row.st, row.ed, max, topLeft, true, crossing) ||
           IntersectLines(row.st, row.ed, max, bottomRight, true, crossing);
}

// A row drawn as more than its segment (a point's mark, a ray or infinite
// line): its segments, each culled as a line of its own.
template <class Draw>
void DrawShapedLine(const TLineRow& row, const ViewBox& v, double s, bool culling, Draw&& draw) {
    const DrawnSegments segments = SegmentsOf(row, v.min, v.max, s);
    for (int i = 0; i < segments.count; ++i) {
        TLineRow piece;
        piece.st = segments.st[static_cast<std::size_t>(i)];
        piece.ed = segments.ed[static_cast<std::size_t>(i)];
        if (culling && !LineShows(piece, v)) continue;
        draw(piece.st, piece.ed);
    }
}

// The circle's box around a centre outside the view; it also holds any arc
// of that circle, its end points included.
bool CircleClear(const TAcadPoint& c, double r, const ViewBox& v) {
    return v.Clear(c.x - r, c.y - r, c.x + r, c.y + r);
}

// Whether the circle's curve passes the view: the view's nearest and
// farthest points from the centre lie on either side of the radius. A box
// that encloses the view says nothing of this, zoomed in on a big circle.
bool CurveMeetsView(const TAcadPoint& c, double r, const ViewBox& v) {
    const long double nearX = std::clamp(c.x, v.min.x, v.max.x) - c.x;
    const long double nearY = std::clamp(c.y, v.min.y, v.max.y) - c.y;
    const long double farX = std::max(std::fabs(c.x - v.min.x), std::fabs(c.x - v.max.x));
    const long double farY = std::max(std::fabs(c.y - v.min.y), std::fabs(c.y - v.max.y));
    const long double slack = v.margin + 1e-12L * std::fabs(static_cast<long double>(r));
    return std::hypot(nearX, nearY) <= r + slack && std::hypot(farX, farY) >= r - slack;
}

// Whether a sweep of `sweep` radians from `start` meets the directions in
// which the view lies, seen from a centre outside it (less than half a turn
// wide); a little wider than exact, so that rounding draws rather than hides.
bool SweepMeetsView(const TAcadPoint& c, double start, double sweep, const ViewBox& v) {
    if (!(sweep < kTwoPi)) return true;
    const long double mid =
        std::atan2((v.min.y + v.max.y) / 2 - c.y, (v.min.x + v.max.x) / 2 - c.x);
    long double lo = 0;
    long double hi = 0;
    const TAcadPoint corners[4] = {v.min, {v.min.x, v.max.y, 0}, v.max, {v.max.x, v.min.y, 0}};
    for (const TAcadPoint& p : corners) {
        long double d = std::atan2(p.y - c.y, p.x - c.x) - mid;
        if (d > kPiL) d -= kTwoPiL;
        if (d < -kPiL) d += kTwoPiL;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    constexpr long double kSlack = 1e-9L;
    long double ahead = std::fmod(mid + lo - kSlack - start, kTwoPiL);
    if (ahead < 0) ahead += kTwoPiL;
    return ahead <= sweep || ahead + (hi - lo) + 2 * kSlack >= kTwoPiL;
}

bool CircleShows(const TCircleRow& row, const ViewBox& v) {
    if (Inside(row.center, v.min, v.max)) return true;
    if (CircleClear(row.center, row.hankei, v)) return false;
    if (SidesCross(v.min, v.max, CircleBox(row.center, row.hankei))) return true;
    // The box encloses the view.
    return CurveMeetsView(row.center, row.hankei, v);
}

// Angles in degrees brought into [0, 360), those already there unchanged.
double TurnDegrees(double degrees) {
    if (degrees >= 0 && degrees < 360) return degrees;
    const double reduced = degrees - 360 * std::floor(degrees / 360);
    return reduced < 360 ? reduced : 0;
}

bool ArcShows(const TArcRow& row, const ViewBox& v) {
    if (Inside(row.center, v.min, v.max)) return true;
    if (CircleClear(row.center, row.hankei, v)) return false;
    // The same angles as the extents take.
    const double start = static_cast<double>(row.st * kDegToRad);
    const double end = static_cast<double>(row.ed * kDegToRad);
    const TAcadPoint first = PolarPoint(row.center, start, row.hankei);
    const TAcadPoint last = PolarPoint(row.center, end, row.hankei);
    if (Inside(first, v.min, v.max)) return true;
    if (Inside(last, v.min, v.max)) return true;
    // As DrawArcRow draws it: a chord, the whole circle, or the part of a
    // turn between the radials; angles past a turn are brought into one.
    const double sweep = DrawnArcEnd(row) - row.st;
    if (std::fabs(sweep) <= 1) {
        TLineRow chord;
        chord.st = first;
        chord.ed = last;
        return LineShows(chord, v);
    }
    const bool whole = sweep >= 360;
    const TBox box =
        whole ? CircleBox(row.center, row.hankei)
              : ArcBox(row.center, row.hankei, static_cast<double>(TurnDegrees(row.st) * kDegToRad),
                       static_cast<double>(TurnDegrees(row.ed) * kDegToRad));
    if (v.Clear(box.min.x, box.min.y, box.max.x, box.max.y)) return false;
    if (SidesCross(v.min, v.max, box)) return true;
    // The box encloses the view.
    if (!CurveMeetsView(row.center, row.hankei, v)) return false;
    return whole || SweepMeetsView(row.center, start,
                                   TurnPart(ArcRadians(DrawnArcEnd(row)) - ArcRadians(row.st)), v);
}

// A text whose box meets the view can show: through a side, or all of it
// inside, or (zoomed in on big letters) around the whole view.
bool TextShows(const TTextRow& row, const ViewBox& v) {
    if (Inside(row.pt10, v.min, v.max)) return true;
    if (!row.mtflag) {
        // The one-line box's corners lie within 3 (width + height) of its base
        // point; the byte count bounds the character count it estimates from.
        const TAcadPoint& base = (row.code72 != 0 || row.code73 != 0) ? row.pt11 : row.pt10;
        const long double h = std::fabs(row.code40);
        const long double w = h * std::fabs(row.code41) * 0.855L * row.str.size();
        const long double reach = 3 * (w + h);
        if (v.Clear(base.x - reach, base.y - reach, base.x + reach, base.y + reach)) return false;
    }
    const TBox box = TextBox(row);
    return !v.Clear(box.min.x, box.min.y, box.max.x, box.max.y);
}

}  // namespace

bool LineInView(const TLineRow& row, const TAcadPoint& min, const TAcadPoint& max) {
    return LineShows(row, ViewBox(min, max));
}

bool CircleInView(const TCircleRow& row, const TAcadPoint& min, const TAcadPoint& max) {
    return CircleShows(row, ViewBox(min, max));
}

bool ArcInView(const TArcRow& row, const TAcadPoint& min, const TAcadPoint& max) {
    return ArcShows(row, ViewBox(min, max));
}

bool TextInView(const TTextRow& row, const TAcadPoint& min, const TAcadPoint& max) {
    return TextShows(row, ViewBox(min, max));
}

void DrawModel(const DrawingModel& model, const ViewFrame& frame, TColor background) {
    Frame f;
    if (!MakeFrame(frame, f)) return;
    Canvas& canvas = frame.canvas;
    const TPixel centrePixel = frame.CentrePixel();
    const TAcadPoint& centre = frame.centre;
    const int penWidth = frame.penWidth;
    const std::vector<TLayer>& layers = model.LayerTable;
    auto colourOf = [background](TColor pen) {
        return pen == background ? 0xFFFFFF - background : pen;
    };

    const ViewBox view(f.min, f.max);
    for (const TAcadLineBlk& row : model.ModelLines) {
        if (!ModelRowDrawn(layers, row)) continue;
        if (row.shape != TLineShape::Segment) {
            DrawShapedLine(
                row, view, f.unitsPerPixel, false, [&](const TAcadPoint& a, const TAcadPoint& b) {
                    DrawLine(canvas, centrePixel, RelativeToCentre(a, centre),
                             RelativeToCentre(b, centre),
                             {row.PenStyle, penWidth, colourOf(row.PenColor)}, f.unitsPerPixel);
                });
            continue;
        }
        DrawLine(canvas, centrePixel, RelativeToCentre(row.st, centre),
                 RelativeToCentre(row.ed, centre), {row.PenStyle, penWidth, colourOf(row.PenColor)},
                 f.unitsPerPixel);
    }
    for (const TCircleBlk& row : model.ModelCircles) {
        if (!ModelRowDrawn(layers, row)) continue;
        DrawArc(canvas, centrePixel, {RelativeToCentre(row.center, centre), row.hankei},
                {row.PenStyle, penWidth, colourOf(row.PenColor)}, f.unitsPerPixel);
    }
    for (const TArcBlk& row : model.ModelArcs) {
        if (!ModelRowDrawn(layers, row)) continue;
        DrawArcRow(canvas, centrePixel, row, centre, penWidth, colourOf(row.PenColor),
                   f.unitsPerPixel);
    }
    for (const TTextBlk& row : model.ModelTexts) {
        // The row filters do not depend on the substituted text, so they run first.
        if (row.code60 != 0 || row.code67 != 0 || (row.code70 & 1) != 0) continue;
        if (!LayerVisibleAt(layers, row.layindex)) continue;
        const std::string text = ReplaceTextCodes(row.str, TextCodeVariant::Other);
        DrawTextItem({canvas, centrePixel, centre, f.unitsPerPixel}, row,
                     {text, colourOf(row.PenColor), row.code44});
    }
}

namespace {

// How the rows of a slot look: in the comparison colours (DrawCompared), or
// each in its own colour with DrawModel's row filters (DrawLoaded).
struct ComparedLook {
    TColor matched;
    TColor unmatched;
    TextCodeVariant variant;
    template <class Row>
    bool Skip(const Row& row) const {
        return row.code67 != 0;
    }
    bool SkipText(const TTextRow& row) const {
        return row.code67 != 0 || row.color < 0 || (row.code70 & 1) != 0;
    }
    template <class Row>
    TColor Colour(const Row& row) const {
        return row.checked ? matched : unmatched;
    }
    double Spacing(const TTextRow&) const { return 1.0; }
};

struct OwnLook {
    TColor background;
    TextCodeVariant variant = TextCodeVariant::Other;
    template <class Row>
    bool Skip(const Row& row) const {
        return row.code60 != 0 || row.code67 != 0;
    }
    bool SkipText(const TTextRow& row) const {
        return row.code60 != 0 || row.code67 != 0 || (row.code70 & 1) != 0;
    }
    template <class Row>
    TColor Colour(const Row& row) const {
        return row.PenColor == background ? 0xFFFFFF - background : row.PenColor;
    }
    double Spacing(const TTextRow& row) const { return row.code44; }
};

template <class Look>
void DrawSlotRows(const DrawingSlot& d, const Look& look, const ViewFrame& frame) {
    Frame f;
    if (!MakeFrame(frame, f)) return;
    Canvas& canvas = frame.canvas;
    const TPixel centrePixel = frame.CentrePixel();
    const TAcadPoint& centre = frame.centre;
    const int penWidth = frame.penWidth;
    const bool noCulling = frame.culling == Culling::None;
    const bool thinning = frame.thinning == Thinning::EveryFifthRowAndNoText;
    const std::vector<TLayer>& layers = d.Layers;
    const ViewBox view(f.min, f.max);
    const std::size_t step = thinning ? 5 : 1;

    for (std::size_t i = 0; i < d.Lines.size(); i += step) {
        Prefetch(d.Lines, i + kPrefetchRows * step);
        const TLineRow& row = d.Lines[i];
        if (look.Skip(row) || !LayerVisibleAt(layers, row.layindex)) continue;
        if (row.shape != TLineShape::Segment) {
            DrawShapedLine(row, view, f.unitsPerPixel, !noCulling,
                           [&](const TAcadPoint& a, const TAcadPoint& b) {
                               DrawLine(canvas, centrePixel, RelativeToCentre(a, centre),
                                        RelativeToCentre(b, centre),
                                        {row.PenStyle, penWidth, look.Colour(row)},
                                        f.unitsPerPixel);
                           });
            continue;
        }
        if (!noCulling && !LineShows(row, view)) continue;
        DrawLine(canvas, centrePixel, RelativeToCentre(row.st, centre),
                 RelativeToCentre(row.ed, centre), {row.PenStyle, penWidth, look.Colour(row)},
                 f.unitsPerPixel);
    }
    for (std::size_t i = 0; i < d.Circles.size(); i += step) {
        Prefetch(d.Circles, i + kPrefetchRows * step);
        const TCircleRow& row = d.Circles[i];
        if (look.Skip(row) || !LayerVisibleAt(layers, row.layindex)) continue;
        if (!noCulling && !CircleShows(row, view)) continue;
        DrawArc(canvas, centrePixel, {RelativeToCentre(row.center, centre), row.hankei},
                {row.PenStyle, penWidth, look.Colour(row)}, f.unitsPerPixel);
    }
    for (std::size_t i = 0; i < d.Arcs.size(); i += step) {
        Prefetch(d.Arcs, i + kPrefetchRows * step);
        const TArcRow& row = d.Arcs[i];
        if (look.Skip(row) || !LayerVisibleAt(layers, row.layindex)) continue;
        if (!noCulling && !ArcShows(row, view)) continue;
        DrawArcRow(canvas, centrePixel, row, centre, penWidth, look.Colour(row), f.unitsPerPixel);
    }
    if (thinning) return;
    for (const TTextRow& row : d.Texts) {
        if (look.SkipText(row) || !LayerVisibleAt(layers, row.layindex)) continue;
        if (!noCulling && !TextShows(row, view)) continue;
        const std::string text = ReplaceTextCodes(row.str, look.variant);
        DrawTextItem({canvas, centrePixel, centre, f.unitsPerPixel}, row,
                     {text, look.Colour(row), look.Spacing(row)});
    }
}

}  // namespace

void DrawCompared(const CompareSlots& slots, int slot, const ViewFrame& frame,
                  const ComparisonColours& colours) {
    if (slot != 1 && slot != 2) return;
    const ComparedLook look{colours.matched, colours.unmatched,
                            slot == 1 ? TextCodeVariant::Drawing1View : TextCodeVariant::Other};
    DrawSlotRows(slot == 1 ? slots.Drawing1 : slots.Drawing2, look, frame);
}

void DrawLoaded(const CompareSlots& slots, int slot, const ViewFrame& frame, TColor background) {
    if (slot != 1 && slot != 2) return;
    DrawSlotRows(slot == 1 ? slots.Drawing1 : slots.Drawing2, OwnLook{background}, frame);
}

namespace {

// One pass of the highlight at one pen width and colour, solid.
void DrawRowAs(const DrawingSlot& d, int kind, std::size_t i, Canvas& canvas, TPixel centrePixel,
               const TAcadPoint& centre, const Frame& f, int width, TColor colour) {
    if (kind == kLineKind) {
        TLineRow row = d.Lines[i];
        row.PenStyle = TPenStyle::Solid;
        auto draw = [&](const TAcadPoint& a, const TAcadPoint& b) {
            DrawLine(canvas, centrePixel, RelativeToCentre(a, centre), RelativeToCentre(b, centre),
                     {TPenStyle::Solid, width, colour}, f.unitsPerPixel);
        };
        if (row.shape != TLineShape::Segment)
            DrawShapedLine(row, ViewBox(f.min, f.max), f.unitsPerPixel, false, draw);
        else
            draw(row.st, row.ed);
    } else if (kind == kCircleKind) {
        const TCircleRow& row = d.Circles[i];
        DrawArc(canvas, centrePixel, {RelativeToCentre(row.center, centre), row.hankei},
                {TPenStyle::Solid, width, colour}, f.unitsPerPixel);
    } else if (kind == kArcKind) {
        TArcRow row = d.Arcs[i];
        row.PenStyle = TPenStyle::Solid;
        DrawArcRow(canvas, centrePixel, row, centre, width, colour, f.unitsPerPixel);
    }
}

bool RowInTable(const DrawingSlot& d, int kind, std::size_t row) {
    switch (kind) {
        case kLineKind:
            return row < d.Lines.size();
        case kCircleKind:
            return row < d.Circles.size();
        case kArcKind:
            return row < d.Arcs.size();
        case kTextKind:
            return row < d.Texts.size();
        default:
            return false;
    }
}

}  // namespace

namespace {

// Whether the compared view draws that row at all (paper space and hidden
// layers are left out there, so the quiet colour must not bring them back).
bool QuietRowShows(const DrawingSlot& d, const SlotRow& q) {
    auto shows = [&](const auto& row) {
        return row.code67 == 0 && LayerVisibleAt(d.Layers, row.layindex);
    };
    switch (q.kind) {
        case kLineKind:
            return shows(d.Lines[q.row]);
        case kCircleKind:
            return shows(d.Circles[q.row]);
        case kArcKind:
            return shows(d.Arcs[q.row]);
        default:
            return false;  // a text is never equivalent
    }
}

}  // namespace

void DrawOverlay(const CompareSlots& slots, const ViewFrame& frame, OverlayLayers layers,
                 bool compared, TColor background, const std::vector<Connector>& connectors,
                 const std::vector<SlotRow>& quiet) {
    for (int slot = 1; slot <= 2; ++slot) {
        if ((slot == 1 && layers == OverlayLayers::Drawing2) ||
            (slot == 2 && layers == OverlayLayers::Drawing1))
            continue;
        if (!compared) {
            DrawLoaded(slots, slot, frame, background);
            continue;
        }
        DrawCompared(slots, slot, frame,
                     {kMatchedColour, slot == 1 ? kUnmatchedColour1 : kOverlayColour2});
        // Equivalent rows are drawn over in the quiet colour, before the other
        // drawing so that its own rows stay on top of them.
        const DrawingSlot& d = slot == 1 ? slots.Drawing1 : slots.Drawing2;
        Frame f;
        if (!MakeFrame(frame, f)) continue;
        for (const SlotRow& q : quiet)
            if (q.slot == slot && RowInTable(d, q.kind, q.row) && QuietRowShows(d, q))
                DrawRowAs(d, q.kind, q.row, frame.canvas, frame.CentrePixel(), frame.centre, f,
                          frame.penWidth, kEquivalentColour);
    }
    if (!compared || connectors.empty()) return;
    Frame f;
    if (!MakeFrame(frame, f)) return;
    for (const Connector& c : connectors)
        DrawLine(frame.canvas, frame.CentrePixel(), RelativeToCentre(c.from, frame.centre),
                 RelativeToCentre(c.to, frame.centre), {TPenStyle::Solid, 1, kConnectorColour},
                 f.unitsPerPixel);
}

void DrawHighlighted(const DrawingSlot& slot, int kind, std::size_t row, const ViewFrame& frame,
                     TColor colour) {
    if (!RowInTable(slot, kind, row)) return;
    Frame f;
    if (!MakeFrame(frame, f)) return;
    Canvas& canvas = frame.canvas;
    const TPixel centrePixel = frame.CentrePixel();
    const TAcadPoint& centre = frame.centre;
    canvas.SetPenMode(TPenMode::Copy);
    if (kind == kTextKind) {
        // A text is not redrawn thicker: a frame around its box, the halo's colour
        // outside, the text's inside.
        const TBox box = TextBox(slot.Texts[row]);
        const TPixel a =
            WorldToPixel(RelativeToCentre(box.min, centre), centrePixel, f.unitsPerPixel);
        const TPixel b =
            WorldToPixel(RelativeToCentre(box.max, centre), centrePixel, f.unitsPerPixel);
        // Far outside the image the frame is not drawn (pixels saturate there).
        if (std::abs(a.X) > kPixelLimit / 2 || std::abs(a.Y) > kPixelLimit / 2 ||
            std::abs(b.X) > kPixelLimit / 2 || std::abs(b.Y) > kPixelLimit / 2)
            return;
        canvas.SetBrushStyle(TBrushStyle::Clear);
        canvas.SetPenStyle(TPenStyle::Solid);
        for (const auto& [grow, width, ink] :
             {std::tuple{5, kHighlightWidth, kHighlightHaloColour}, std::tuple{2, 1, colour}}) {
            canvas.SetPenWidth(width);
            canvas.SetPenColor(ink);
            canvas.Rectangle(std::min(a.X, b.X) - grow, std::min(a.Y, b.Y) - grow,
                             std::max(a.X, b.X) + grow + 1, std::max(a.Y, b.Y) + grow + 1);
        }
        canvas.SetPenWidth(1);
        return;
    }
    DrawRowAs(slot, kind, row, canvas, centrePixel, centre, f, kHighlightHaloWidth,
              kHighlightHaloColour);
    DrawRowAs(slot, kind, row, canvas, centrePixel, centre, f, kHighlightGapWidth,
              kBackgroundColour);
    DrawRowAs(slot, kind, row, canvas, centrePixel, centre, f, kHighlightWidth, colour);
    canvas.SetPenWidth(1);
}

bool RowBox(const DrawingSlot& slot, int kind, std::size_t row, TExtents& box) {
    if (!RowInTable(slot, kind, row)) return false;
    switch (kind) {
        case kLineKind: {
            const TLineRow& r = slot.Lines[row];
            // A ray or an endless line is framed about its base point.
            box = r.shape == TLineShape::Segment ? SegmentBox(r.st, r.ed) : SegmentBox(r.st, r.st);
            break;
        }
        case kCircleKind:
            box = CircleBox(slot.Circles[row].center, slot.Circles[row].hankei);
            break;
        case kArcKind: {
            const TArcRow& r = slot.Arcs[row];
            box = ArcBox(r.center, r.hankei, ArcRadians(r.st), ArcRadians(DrawnArcEnd(r)));
            break;
        }
        default:
            box = TextBox(slot.Texts[row]);
    }
    return std::isfinite(static_cast<double>(box.min.x)) &&
           std::isfinite(static_cast<double>(box.min.y)) &&
           std::isfinite(static_cast<double>(box.max.x)) &&
           std::isfinite(static_cast<double>(box.max.y)) && box.min.x <= box.max.x &&
           box.min.y <= box.max.y;
}

}  // namespace selvane
