/*
 * Turns a drawing area into a scale, maps pixels and image bounds back to drawing coordinates, and
 * changes the area when zooming or panning. The scale is not stored in the view but follows from
 * its width and height together with the image size. The zooms copy the view into a single saved
 * slot before changing it; panning and recentring leave that slot alone, so restoring undoes them
 * too.
 */
#include "render/view.h"

namespace selvane {

double ViewScale(double W, double H, int w, int h, double dispScale) {
    double s0 = 1;
    if (W > 0 && H > 0) {
        const double imageRatio = static_cast<double>(h) / static_cast<double>(w);
        // The larger ratio wins, so the whole area fits: 200 x 100 units in a 400 x 400 image give
        // 200 / 400 = 0.5.
        s0 = (H / W > imageRatio) ? H / h : W / w;
    }
    return s0 / dispScale;
}

TAcadPoint ScreenToWorld(const TAcadPoint& c, TPixel pixel, double W, double H, int w, int h,
                         double dispScale) {
    if (W <= 0 && H <= 0) return {};
    const double s = ViewScale(W, H, w, h, dispScale);
    const long long dx = static_cast<long long>(pixel.X) - w / 2;
    // Pixel rows grow downwards, drawing y upwards: with h = 100, row 0 gives +50.
    const long long dy = static_cast<long long>(h) - pixel.Y - h / 2;
    return {c.x + static_cast<long double>(dx) * s, c.y + static_cast<long double>(dy) * s, 0};
}

void ViewRect(const TAcadPoint& c, int w, int h, double s, TAcadPoint& min, TAcadPoint& max) {
    const long double halfW = static_cast<long double>(w) * s / 2;
    const long double halfH = static_cast<long double>(h) * s / 2;
    min = {c.x - halfW, c.y - halfH, 0};
    max = {c.x + halfW, c.y + halfH, 0};
}

namespace {

void Save(const ViewState& view, SavedView& saved) {
    saved.centre = view.centre;
    saved.W = view.width;
    saved.H = view.height;
}

}  // namespace

void ZoomAbout(ViewState& view, SavedView& saved, const TAcadPoint& P, double f) {
    const double dx = static_cast<double>(P.x - view.centre.x);
    const double dy = static_cast<double>(P.y - view.centre.y);
    Save(view, saved);
    view.width *= f;
    view.height *= f;
    // P keeps its pixel: centre 0, P 10 and f 0.5 give centre 5, halving both offset and scale.
    view.centre.x = P.x - static_cast<long double>(dx) * f;
    view.centre.y = P.y - static_cast<long double>(dy) * f;
}

void ZoomWindow(ViewState& view, SavedView& saved, const TAcadPoint& P0, const TAcadPoint& P1) {
    Save(view, saved);
    view.centre.x = (P0.x + P1.x) / 2;
    view.centre.y = (P0.y + P1.y) / 2;
    view.width = static_cast<double>(P1.x - P0.x);
    // Positive only if P0 is the upper left corner and P1 the lower right; otherwise ViewScale
    // ignores the size.
    view.height = static_cast<double>(P0.y - P1.y);
}

void ZoomToExtents(ViewState& view, SavedView& saved, const TAcadPoint& extMin,
                   const TAcadPoint& extMax) {
    Save(view, saved);
    view.width = static_cast<double>(extMax.x - extMin.x);
    view.height = static_cast<double>(extMax.y - extMin.y);
    view.centre.x = (extMax.x + extMin.x) / 2;
    view.centre.y = (extMax.y + extMin.y) / 2;
}

void ZoomOut(ViewState& view, SavedView& saved) {
    Save(view, saved);
    view.width *= 2;
    view.height *= 2;
}

void RestoreView(ViewState& view, const SavedView& saved) {
    view.centre = saved.centre;
    view.width = saved.W;
    view.height = saved.H;
}

void CentreOnMidpoint(ViewState& view, const TAcadPoint& P0, const TAcadPoint& P1) {
    view.centre.x = (P0.x + P1.x) / 2;
    view.centre.y = (P0.y + P1.y) / 2;
}

void PanBy(ViewState& view, const TAcadPoint& P0, const TAcadPoint& P1) {
    // The centre moves against the drag, bringing P0 to where P1 was shown.
    view.centre.x += P0.x - P1.x;
    view.centre.y += P0.y - P1.y;
}

ViewState ViewOfExtents(const TAcadPoint& extMin, const TAcadPoint& extMax) {
    ViewState view;
    view.width = static_cast<double>(extMax.x - extMin.x);
    view.height = static_cast<double>(extMax.y - extMin.y);
    view.centre = {(extMax.x + extMin.x) / 2, (extMax.y + extMin.y) / 2, 0};
    return view;
}

}  // namespace selvane
