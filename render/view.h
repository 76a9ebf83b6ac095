// The view of one image: which drawing area it shows, the scale that fits
// that area into the image, the mappings between drawing points and pixels,
// and the zoom and pan operations. Pure arithmetic, no toolkit.
#pragma once

#include <cmath>

#include "model/records.h"
#include "model/view_rules.h"

namespace selvane {

struct TPixel {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPixel&, const TPixel&) = default;
};

// The drawing area one image shows: centre point, width and height in
// drawing units. The window holds one per image.
struct ViewState {
    TAcadPoint centre;  // drawing point at the image centre (only x and y are used)
    double width = 0;   // W, in drawing units
    double height = 0;  // H, in drawing units
};

// One level of undo for the zoom operations.
struct SavedView {
    TAcadPoint centre;
    double W = 0;
    double H = 0;
};

// Centre pixel of a w x h image: (w div 2, h div 2).
inline TPixel CentrePixel(int w, int h) {
    return {w / 2, h / 2};
}

// Drawing units per pixel.
double ViewScale(double W, double H, int w, int h, double dispScale);

// p relative to the view centre c; z is kept.
inline TAcadPoint RelativeToCentre(const TAcadPoint& p, const TAcadPoint& c) {
    return {p.x - c.x, p.y - c.y, p.z};
}

// Rounds to the nearest integer, halves to even. Values beyond the pixel range
// (or not a number) saturate at kPixelLimit so that pixel sums cannot
// overflow; callers that care about direction clip before rounding.
inline constexpr int kPixelLimit = 1 << 30;
inline int RoundPixel(long double v) {
    if (!(v > -kPixelLimit)) return v < 0 ? -kPixelLimit : kPixelLimit;  // NaN goes far off
    if (v > kPixelLimit) return kPixelLimit;
#if defined(__x86_64__) || defined(__i386__)
    // Rounding in the current mode, nearest with halves to even: llrint,
    // which on x87 is one fistp. Written out here it saves a library call
    // and a round trip of the 80-bit value through memory for every pixel.
    long long rounded;
    asm("fistpll %0" : "=m"(rounded) : "t"(v) : "st");
    return static_cast<int>(rounded);
#else
    return static_cast<int>(std::llrint(v));
#endif
}

// Pixel of a centre-relative point q; the y axis is flipped.
inline TPixel WorldToPixel(const TAcadPoint& q, TPixel centrePixel, double s) {
    return {centrePixel.X + RoundPixel(q.x / s), centrePixel.Y + RoundPixel(-q.y / s)};
}

// Drawing point under pixel (X, Y) of a w x h image showing centre c, W, H.
TAcadPoint ScreenToWorld(const TAcadPoint& c, TPixel pixel, double W, double H, int w, int h,
                         double dispScale);

// The drawing rectangle a w x h image covers at scale s.
void ViewRect(const TAcadPoint& c, int w, int h, double s, TAcadPoint& min, TAcadPoint& max);

// The view operations. Points are drawing points of the view's own image.
void ZoomAbout(ViewState& view, SavedView& saved, const TAcadPoint& P, double f);
void ZoomWindow(ViewState& view, SavedView& saved, const TAcadPoint& P0, const TAcadPoint& P1);
void ZoomToExtents(ViewState& view, SavedView& saved, const TAcadPoint& extMin,
                   const TAcadPoint& extMax);
void ZoomOut(ViewState& view, SavedView& saved);
void RestoreView(ViewState& view, const SavedView& saved);
void CentreOnMidpoint(ViewState& view, const TAcadPoint& P0, const TAcadPoint& P1);
void PanBy(ViewState& view, const TAcadPoint& P0, const TAcadPoint& P1);

// The view a freshly loaded drawing gets from its extents.
ViewState ViewOfExtents(const TAcadPoint& extMin, const TAcadPoint& extMax);

}  // namespace selvane
