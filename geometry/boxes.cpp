/*
 * Computes axis-aligned boxes for segments, circles, arcs and texts from their arguments alone,
 * with no shared state. An arc starts from the box of its end points and is pushed out wherever
 * its sweep crosses an axis direction. A text starts from its base point and is widened by
 * estimated corners, on separate paths for single-line and multi-line text.
 */
#include "geometry/boxes.h"

#include <cmath>

#include "geometry/geometry.h"
#include "text/mtext_codes.h"
#include "text/utf8.h"

namespace selvane {
namespace {

// Fixed estimates relative to the text height.
constexpr double kCharWidth = 0.855;
constexpr double kCapHeight = 0.855;
constexpr double kMiddleDrop = 0.03;
constexpr double kTopHeight = 0.994;
constexpr double kBottomHeight = 0.086;
constexpr double kLinePitch = 1.86;

void Widen(TBox& box, long double x, long double y) {
    if (x < box.min.x) box.min.x = x;
    if (y < box.min.y) box.min.y = y;
    if (x > box.max.x) box.max.x = x;
    if (y > box.max.y) box.max.y = y;
}

void Widen(TBox& box, const TAcadPoint& p) {
    Widen(box, p.x, p.y);
}

TBox PointBox(const TAcadPoint& p) {
    TBox box;
    box.min.x = box.max.x = p.x;
    box.min.y = box.max.y = p.y;
    return box;
}

}  // namespace

TBox SegmentBox(const TAcadPoint& a, const TAcadPoint& b) {
    TBox box;
    box.min.x = a.x < b.x ? a.x : b.x;
    box.min.y = a.y < b.y ? a.y : b.y;
    box.max.x = a.x < b.x ? b.x : a.x;
    box.max.y = a.y < b.y ? b.y : a.y;
    return box;
}

TBox CircleBox(const TAcadPoint& center, double radius) {
    TBox box;
    box.min.x = center.x - radius;
    box.min.y = center.y - radius;
    box.max.x = center.x + radius;
    box.max.y = center.y + radius;
    return box;
}

// The end points alone miss what lies between them. With radius 1 from pi/4 to 3pi/4 they reach y
// = 0.707, but pi/2 lies in the sweep, so the top becomes c.y + 1.
TBox ArcBox(const TAcadPoint& c, double r, double s, double e) {
    TBox box = SegmentBox(PolarPoint(c, s, r), PolarPoint(c, e, r));
    if (s < e) {
        if (s == 0 || e == kTwoPi) box.max.x = c.x + r;
        if (s <= kHalfPi && e >= kHalfPi) box.max.y = c.y + r;
        if (s <= kPi && e >= kPi) box.min.x = c.x - r;
        if (s <= kThreeHalfPi && e >= kThreeHalfPi) box.min.y = c.y - r;
    } else {
        // The arc passes through angle 0.
        box.max.x = c.x + r;
        // The sweep covers s up to 2pi and then 0 up to e, so passing either test is enough. Equal
        // angles also come here and get the box of the full circle.
        if (s <= kHalfPi || e >= kHalfPi) box.max.y = c.y + r;
        if (s <= kPi || e >= kPi) box.min.x = c.x - r;
        if (s <= kThreeHalfPi || e >= kThreeHalfPi) box.min.y = c.y - r;
    }
    return box;
}

template <class Text>
TBox TextBox(const Text& row) {
    const double h = row.code40;
    const double ang = static_cast<double>(row.code50 * kDegToRad);
    const long double cosA = std::cos(static_cast<long double>(ang));
    const long double sinA = std::sin(static_cast<long double>(ang));
    // v turned counter-clockwise by the text's rotation.
    auto rotX = [&](long double x, long double y) { return x * cosA - y * sinA; };
    auto rotY = [&](long double x, long double y) { return x * sinA + y * cosA; };

    // Justified single-line texts are placed by their alignment point.
    const bool aligned = !row.mtflag && (row.code72 != 0 || row.code73 != 0);
    const TAcadPoint& base = aligned ? row.pt11 : row.pt10;
    TBox box = PointBox(base);

    if (!row.mtflag) {
        const int n = Utf16Length(row.str);
        // For h = 10, a factor of 1 and 4 UTF-16 units, w is 10 * 1 * 0.855 * 4 = 34.2, and
        // centred text gets hx = -17.1.
        const double w = h * row.code41 * kCharWidth * n;
        double hx = 0;
        switch (row.code72) {
            case 1:
            case 4:
                hx = -w / 2;
                break;
            case 2:
            case 3:
            case 5:
                hx = -w;
                break;
            default:
                break;
        }
        double vy = h;
        switch (row.code73) {
            case 0:
                vy = row.code72 == 4 ? h / 2 - kMiddleDrop * h : kCapHeight * h;
                break;
            case 1:
                vy = kTopHeight * h;
                break;
            case 2:
                vy = h / 2 - kMiddleDrop * h;
                break;
            case 3:
                vy = kBottomHeight * h;
                break;
            default:
                break;
        }
        // The offset is added twice, as the estimate always did.
        const TAcadPoint s{base.x + 2 * rotX(hx, vy), base.y + 2 * rotY(hx, vy), 0};
        // k1 lies at distance h from s, 45 degrees clockwise from the text direction, so the lower
        // edge runs about 0.71 h below the upper one.
        const TAcadPoint k1 = PolarPoint(s, static_cast<double>(ang - kPiL / 4), h);
        Widen(box, k1);
        Widen(box, PolarPoint(k1, ang, w));
        Widen(box, s);
        Widen(box, PolarPoint(s, ang, w));
        return box;
    }

    std::vector<std::string> lines;
    const int c = SplitMTextLines(row.str, lines);
    // code41 is the frame width here, not a factor. With h = 10, code44 = 1 and c = 3, u is 18.6:
    // y runs from -55.8 to 0, or from -27.9 to 27.9 when code71 is 4 to 6.
    const double width = row.code41;
    const double u = h * row.code44 * kLinePitch;
    double x0 = 0;
    double x1 = width;
    switch (row.code71) {
        case 2:
        case 5:
        case 8:
            x0 = width / 2;
            x1 = -width / 2;
            break;
        case 3:
        case 6:
        case 9:
            x0 = 0;
            x1 = -width;
            break;
        default:
            break;
    }
    double y0 = -u * c;
    double y1 = 0;
    if (row.code71 >= 4 && row.code71 <= 6) {
        y1 = u * c / 2;
        y0 = -u * c / 2;
    } else if (row.code71 >= 7 && row.code71 <= 9) {
        y1 = u * c;
        y0 = 0;
    }
    // Widen sorts the corners out, so x0 may exceed x1. All four are needed because after a
    // rotation any of them can be an extreme.
    auto corner = [&](double x, double y) { Widen(box, base.x + rotX(x, y), base.y + rotY(x, y)); };
    corner(x0, y1);
    corner(x1, y0);
    corner(x1, y1);
    corner(x0, y0);
    return box;
}

// The template body is in this source file, so a further row type needs its own line here to link.
template TBox TextBox(const TTextBlk&);
template TBox TextBox(const TTextRow&);

}  // namespace selvane
