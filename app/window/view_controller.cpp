/*
 * Links two views of a pair of drawings: mouse gestures, wheel steps and commands become view
 * states, which are then painted. A gesture changes the state of the view it was made in, both
 * images are redrawn with it, and it is copied to the other view, so that both show one area.
 * Painting runs through Redraw, which clears the canvas, calls the replaceable drawSlot and adds
 * the marker of the shown difference. Crosshair and rubber band are erased by drawing them a
 * second time, so gesture_ has to remember exactly where they were last drawn.
 */
#include "app/window/view_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace selvane {
namespace {

// A coordinate of extreme size prints hundreds of digits with "%.2f"; snprintf then cuts the text
// at 127 characters instead of overrunning the buffer.
std::string Format2(const char* format, double a, double b) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// ZoomBack goes back this many zooms at most.
constexpr std::size_t kZoomHistoryDepth = 64;
// Zoom to the difference: the margin on each side, as a share of the
// difference's larger side, and at least this share of its drawing's larger
// side, so that a point or a short line is shown among its neighbours.
constexpr double kFrameMargin = 0.25;
constexpr double kLeastFrameMargin = 0.005;

// Such a state shows nothing yet: it is not put into the zoom history, gets no marker, and
// ZoomCentre leaves it alone.
bool Empty(const ViewState& s) {
    return s.width == 0 && s.height == 0;
}

}  // namespace

ViewController::ViewController(CompareSlots& drawings, ViewImage& image1, ViewImage& image2)
    : slots_(drawings), image1_(image1), image2_(image2) {
    // The lambda captures this, so it reads the overlay, scale and comparison settings as they
    // stand at each drawing; an object copied from this one would still paint through the
    // original.
    drawSlot = [this](int slot, Canvas& canvas, const ViewState& view, int w, int h,
                      Culling culling, Thinning thinning) {
        ViewFrame frame = ViewFrame::Of(canvas, w, h, view, dispScale);
        frame.culling = culling;
        frame.thinning = thinning;
        if (overlay && slot == 1)
            DrawOverlay(slots_, frame, overlayLayers, comparisonShown_, kBackgroundColour,
                        connectors, quietRows);
        else if (comparisonShown_)
            DrawCompared(slots_, slot, frame, ComparisonColoursOf(slot));
        else
            DrawLoaded(slots_, slot, frame, kBackgroundColour);
    };
}

// Views are numbered 1 and 2 but stored from 0, hence v - 1 for this view's entry, 2 - v for the
// other's entry and 3 - v for the other's number. The result depends on the state stored at the
// moment of the call, so points must be taken before that state is changed.
TAcadPoint ViewController::PointAt(int v, TPixel pixel) {
    const ViewState& s = views[v - 1];
    ViewImage& img = Image(v);
    return ScreenToWorld(s.centre, pixel, s.width, s.height, img.Width(), img.Height(), dispScale);
}

void ViewController::DrawSlotInto(int v, Canvas& canvas, const ViewState& state, Culling culling,
                                  Thinning thinning) {
    ViewImage& img = Image(v);
    if (drawSlot) drawSlot(v, canvas, state, img.Width(), img.Height(), culling, thinning);
}

// Paints the given state without storing it in views, which lets a drag show a preview. A caller
// that means to keep the state stores it itself.
void ViewController::Redraw(int v, const ViewState& state, Culling culling, Thinning thinning) {
    ViewImage& img = Image(v);
    Canvas& canvas = img.ImageCanvas();
    FillCanvas(canvas, img.Width(), img.Height(), kBackgroundColour);
    // The fill wiped the crosshair. Were the flag left set, the next MouseMove would draw the old
    // lines again, meaning to erase them.
    gesture_[v - 1].crosshairShown = false;
    DrawSlotInto(v, canvas, state, culling, thinning);
    // Pan reads this: a second xor marker on the same spot would cancel the first.
    markerDrawn_[v - 1] = DrawShown(v, canvas, state);
    img.Changed();
}

// The result tells whether the marker was drawn. The highlight may be on the canvas even when it
// is false, as when the marked point lies outside the image.
bool ViewController::DrawShown(int v, Canvas& canvas, const ViewState& state) {
    if (!shown_ || !comparisonShown_ || Empty(state)) return false;
    const ShownDifference& d = *shown_;
    ViewImage& img = Image(v);
    const int w = img.Width();
    const int h = img.Height();
    const ViewFrame frame = ViewFrame::Of(canvas, w, h, state, dispScale);
    const bool inOverlay = overlay && v == 1;
    // The blink's turn of the other drawing shows nothing of this one.
    const bool layerShown = overlayLayers == OverlayLayers::Both ||
                            (overlayLayers == OverlayLayers::Drawing1) == (d.which == 1);
    // Without the overlay a difference lights up only in its own drawing's view; with it, in view
    // 1 whichever drawing it belongs to, as long as that layer is on.
    if ((v == d.which && !overlay) || (inOverlay && layerShown)) {
        const TColor colour =
            inOverlay && d.which == 2 ? kOverlayColour2 : ComparisonColoursOf(d.which).unmatched;
        DrawHighlighted(d.which == 1 ? slots_.Drawing1 : slots_.Drawing2, d.kind, d.row, frame,
                        colour);
    }
    const double s = ViewScale(state.width, state.height, w, h, dispScale);
    // Written as !(s > 0) so that NaN is refused as well as zero and negative scales.
    if (!(s > 0) || !std::isfinite(s)) return false;
    const TPixel tip = WorldToPixel(RelativeToCentre(d.pt, state.centre), CentrePixel(w, h), s);
    if (tip.X < 0 || tip.X >= w || tip.Y < 0 || tip.Y >= h) return false;
    DrawMarker(v, tip);
    return true;
}

// A triangle with its tip on the point and its body to the lower left. In an image 800 pixels wide
// k is 40, so the other corners lie at (-80, +40) and (-40, +80) from the tip. Copy mode is put
// back so that later painting replaces pixels instead of combining with them.
void ViewController::DrawMarker(int v, TPixel tip) {
    ViewImage& img = Image(v);
    Canvas& canvas = img.ImageCanvas();
    const int k = img.Width() / 20;
    canvas.SetPenWidth(1);
    canvas.SetPenStyle(TPenStyle::Solid);
    canvas.SetPenColor(kMarkerColour);
    canvas.SetPenMode(TPenMode::Xor);
    canvas.MoveTo(tip.X, tip.Y);
    canvas.LineTo(tip.X - 2 * k, tip.Y + k);
    canvas.LineTo(tip.X - k, tip.Y + 2 * k);
    canvas.LineTo(tip.X, tip.Y);
    canvas.SetPenMode(TPenMode::Copy);
}

// Has to be called before the view changes, since ZoomBack restores just what is stored here.
void ViewController::RememberZoom(const ViewState& before) {
    if (Empty(before)) return;
    if (zoomHistory_.size() == kZoomHistoryDepth) zoomHistory_.erase(zoomHistory_.begin());
    zoomHistory_.push_back(before);
}

// The argument may be views[0] itself, as in ZoomCentre; the first assignment then changes nothing
// and the state stays valid for the redraws.
void ViewController::ShowBoth(const ViewState& state, Culling culling) {
    views[0] = state;
    views[1] = state;
    Redraw(1, state, culling);
    Redraw(2, state, culling);
    ShowArea(1);
}

// The current state is not stored, so there is no way forward again. Pans, recentring clicks and
// the restoring gesture do not call RememberZoom and cannot be stepped back through.
bool ViewController::ZoomBack() {
    if (zoomHistory_.empty()) return false;
    const ViewState state = zoomHistory_.back();
    zoomHistory_.pop_back();
    ShowBoth(state, Culling::RowsInView);
    return true;
}

void ViewController::ZoomCentre(double factor) {
    ViewState& view = views[0];
    if (Empty(view)) return;
    RememberZoom(view);
    ZoomAbout(view, saved[0], view.centre, factor);
    // Both views share one saved view, so that the restoring gesture leads to the same place in
    // either.
    saved[1] = saved[0];
    ShowBoth(view, Culling::RowsInView);
}

// Fits the union of the drawings that have rows: spans of 0 to 10 and 5 to 30 in x become 0 to 30.
// With no rows at all, view and history stay as they are.
void ViewController::FitBoth() {
    bool any = false;
    TExtents both{};
    for (const DrawingSlot* slot : {&slots_.Drawing1, &slots_.Drawing2}) {
        if (slot->RowCount() == 0) continue;
        const TExtents& e = slot->Extents;
        if (!any) {
            // Starting from the first drawing's box keeps the initial value of `both` out of the
            // union.
            both = e;
        } else {
            both.min.x = std::min(both.min.x, e.min.x);
            both.min.y = std::min(both.min.y, e.min.y);
            both.max.x = std::max(both.max.x, e.max.x);
            both.max.y = std::max(both.max.y, e.max.y);
        }
        any = true;
    }
    if (!any) return;
    RememberZoom(views[0]);
    ZoomToExtents(views[0], saved[0], both.min, both.max);
    saved[1] = saved[0];
    ShowBoth(views[0], Culling::None);
}

bool ViewController::ZoomToShown() {
    if (!shown_ || !comparisonShown_) return false;
    const ShownDifference& d = *shown_;
    const DrawingSlot& slot = d.which == 1 ? slots_.Drawing1 : slots_.Drawing2;
    TExtents box;
    // A row without a box is framed by its point; its span is then 0 and the margin comes from the
    // drawing's size alone.
    if (!RowBox(slot, d.kind, d.row, box)) box = {d.pt, d.pt};
    const double span = std::max(static_cast<double>(box.max.x - box.min.x),
                                 static_cast<double>(box.max.y - box.min.y));
    const double whole = std::max(static_cast<double>(slot.Extents.max.x - slot.Extents.min.x),
                                  static_cast<double>(slot.Extents.max.y - slot.Extents.min.y));
    // In a drawing 1000 across, a difference 10 across gets max(2.5, 5) = 5 on each side, and one
    // 100 across gets max(25, 5) = 25.
    double margin = std::max(span * kFrameMargin, whole * kLeastFrameMargin);
    // A point in a drawing of no extent has margin 0; with 1 instead, the window around it is 2
    // units across rather than empty.
    if (!(margin > 0) || !std::isfinite(margin)) margin = 1;
    const TAcadPoint min{box.min.x - margin, box.min.y - margin, 0};
    const TAcadPoint max{box.max.x + margin, box.max.y + margin, 0};
    RememberZoom(views[0]);
    ZoomToExtents(views[0], saved[0], min, max);
    saved[1] = saved[0];
    ShowBoth(views[0], Culling::RowsInView);
    return true;
}

void ViewController::ResizeRedraw() {
    gesture_[0].crosshairShown = false;
    gesture_[1].crosshairShown = false;
    const ViewState state = views[1];
    Redraw(2, state);
    Redraw(1, state);
}

void ViewController::RedrawBothCompared() {
    // Set before the redraws, because both drawSlot and DrawShown read it.
    comparisonShown_ = true;
    const ViewState state = views[0];
    Redraw(1, state, Culling::None);
    Redraw(2, state, Culling::None);
}

// A black pen in this mode inverts the pixels beneath, so the same call with the same corners
// removes the band again.
void ViewController::DrawBand(int v, TPixel from, TPixel to) {
    Canvas& canvas = Image(v).ImageCanvas();
    canvas.SetPenWidth(3);
    canvas.SetPenStyle(TPenStyle::DashDotDot);
    canvas.SetPenColor(0x000000);
    canvas.SetPenMode(TPenMode::NotXor);
    canvas.SetBrushStyle(TBrushStyle::Clear);
    canvas.Rectangle(from.X, from.Y, to.X, to.Y);
    canvas.SetPenMode(TPenMode::Copy);
    canvas.SetPenWidth(1);
    canvas.SetPenStyle(TPenStyle::Solid);
}

// Uses the pen as it stands: the caller sets the xor mode and colour first, the same for drawing
// and for erasing.
void ViewController::DrawCrosshairLines(int v, TPixel at) {
    ViewImage& img = Image(v);
    Canvas& canvas = img.ImageCanvas();
    canvas.MoveTo(0, at.Y - 1);
    canvas.LineTo(img.Width(), at.Y - 1);
    canvas.MoveTo(at.X - 1, 0);
    canvas.LineTo(at.X - 1, img.Height());
}

void ViewController::MouseDown(int v, MouseButton button, int x, int y) {
    // Back, forward and the like start nothing, and leave a drag going on.
    if (button == MouseButton::Other) return;
    Gesture& g = gesture_[v - 1];
    g.press = {x, y};
    // The moving corner of a band, or the fixed starting point of a pan.
    g.bandCorner = {x, y};
    if (button == MouseButton::Middle) {
        g.panDrag = true;
    } else if (button == MouseButton::Left || button == MouseButton::Right) {
        g.bandDrag = true;
        // This first band has no size, but MouseMove needs one on the canvas to erase.
        DrawBand(v, g.press, {x, y});
        Image(v).Changed();
    }
}

void ViewController::MouseMove(int v, int x, int y) {
    Gesture& g = gesture_[v - 1];
    ViewImage& img = Image(v);
    Canvas& canvas = img.ImageCanvas();

    canvas.SetPenWidth(1);
    canvas.SetPenStyle(TPenStyle::Solid);
    canvas.SetPenColor(kMarkerColour);
    canvas.SetPenMode(TPenMode::Xor);
    // The second xor pass brings back what lay under the old lines. After a redraw they are gone
    // already, and the flag is off.
    if (g.crosshairShown) DrawCrosshairLines(v, g.crosshair);
    DrawCrosshairLines(v, {x, y});
    canvas.SetPenColor(0xFFFFFF);
    canvas.SetPenMode(TPenMode::Copy);
    g.crosshair = {x, y};
    g.crosshairShown = true;
    img.Changed();

    const ViewState& s = views[v - 1];
    if (s.width == 0) return;

    const TAcadPoint p = PointAt(v, {x, y});
    if (status) {
        ShowArea(v);
        status(2, Format2("X= %.2f , Y= %.2f", static_cast<double>(p.x), static_cast<double>(p.y)));
    }

    // Waits until x and y both differ from the last corner; until then the old band stays.
    if (g.bandDrag && x != g.bandCorner.X && y != g.bandCorner.Y) {
        DrawBand(v, g.press, g.bandCorner);
        DrawBand(v, g.press, {x, y});
        g.bandCorner = {x, y};
        img.Changed();
    } else if (g.panDrag && x != g.bandCorner.X && y != g.bandCorner.Y && !g.panGuard) {
        g.panGuard = true;
        // During a pan bandCorner stays at the press and the stored state is unchanged, so each
        // preview is shifted by the whole distance dragged and nothing adds up. Grabbing x = 10
        // and pulling it to where x = 4 was moves the centre by +6.
        const TAcadPoint p0 = PointAt(v, g.bandCorner);
        ViewState preview = s;
        preview.centre.x = s.centre.x + (p0.x - p.x);
        preview.centre.y = s.centre.y + (p0.y - p.y);
        Redraw(v, preview, Culling::RowsInView, Thinning::EveryFifthRowAndNoText);
        // The other view follows the drag, so that both keep showing one area.
        if (!overlay) Redraw(3 - v, preview, Culling::RowsInView, Thinning::EveryFifthRowAndNoText);
        // Copies the state from before the drag, not the preview; MouseUp applies the pan for
        // good.
        views[2 - v] = views[v - 1];
        g.panGuard = false;
    }
}

void ViewController::ShowArea(int v) {
    const ViewState& s = views[v - 1];
    ViewImage& img = Image(v);
    const int w = img.Width();
    const int h = img.Height();
    // Besides the missing callback, this keeps zero out of the divisions below.
    if (!status || s.width == 0 || w <= 0 || h <= 0) return;
    // The direction that fits more tightly sets the units per pixel. A state of 200 by 100 in an
    // image of 400 by 400 at dispScale 1 gives 200 / 400 = 0.5, reported as 200 by 200.
    const double sc =
        (static_cast<double>(h) / w >= s.height / s.width ? s.width / w : s.height / h) / dispScale;
    status(1, Format2("W= %.2f , H= %.2f", w * sc, h * sc));
}

void ViewController::MouseUp(int v, MouseButton button, int x, int y) {
    // Only the left and right buttons end in a gesture, the middle one in a pan.
    if (button == MouseButton::Other) return;
    Gesture& g = gesture_[v - 1];
    g.bandDrag = false;
    g.panDrag = false;
    // Both points are taken before the branches below change the state PointAt reads.
    const TAcadPoint p0 = PointAt(v, g.press);
    const TAcadPoint p1 = PointAt(v, {x, y});
    ViewState& view = views[v - 1];
    SavedView& save = saved[v - 1];
    Culling culling = Culling::RowsInView;
    if (button == MouseButton::Middle) {
        PanBy(view, p0, p1);
    } else {
        const int dx = x - g.press.X;
        const int dy = y - g.press.Y;
        const int t = kGestureThreshold;
        // The direction of the drag chooses the action: down-right zooms into the rectangle,
        // up-right fits the extents, up-left zooms out, down-left restores the saved view. Both
        // distances must exceed the threshold; a plain click or a nearly level drag recentres
        // instead.
        if (dx > t && dy > t) {
            RememberZoom(view);
            ZoomWindow(view, save, p0, p1);
        } else if (dx > t && -dy > t) {
            RememberZoom(view);
            const TExtents& e = extents[v - 1];
            ZoomToExtents(view, save, e.min, e.max);
            culling = Culling::None;
        } else if (-dx > t && -dy > t) {
            RememberZoom(view);
            ZoomOut(view, save);
        } else if (-dx > t && dy > t) {
            RestoreView(view, save);
        } else {
            CentreOnMidpoint(view, p0, p1);
        }
    }
    const ViewState state = view;
    // The full redraw also wipes the rubber band, so nothing has to erase it first.
    Redraw(v, state, culling);
    Redraw(3 - v, state, culling);
    views[2 - v] = state;
    ShowArea(v);
}

void ViewController::WheelStep(int v, int x, int y, double factor) {
    Gesture& g = gesture_[v - 1];
    // Taken before the zoom, while the pixel still stands for the point the user sees under the
    // pointer.
    const TAcadPoint p = PointAt(v, {x, y});
    RememberZoom(views[v - 1]);
    ZoomAbout(views[v - 1], saved[v - 1], p, factor);
    if (g.wheelGuard) return;
    g.wheelGuard = true;
    const ViewState state = views[v - 1];
    Redraw(1, state);
    Redraw(2, state);
    views[2 - v] = state;
    ShowArea(v);  // the new area at once, not at the next pointer move
    g.wheelGuard = false;
}

// Moves both views to one point and marks it there. Only the centre changes, so each view keeps
// its width and height, and the zoom history is not touched.
void ViewController::Pan(const TAcadPoint& pt, const std::string& msg1, const std::string& msg2) {
    const bool withBox = !msg1.empty() || !msg2.empty();
    for (int v = 1; v <= 2; ++v) {
        ViewImage& img = Image(v);
        Canvas& canvas = img.ImageCanvas();
        const int w = img.Width();
        const int h = img.Height();
        const int k = w / 20;
        const int j = k / 2;
        const int cx = w / 2;
        const int cy = h / 2;

        ViewState& view = views[v - 1];
        ViewState centred = view;
        centred.centre.x = pt.x;
        centred.centre.y = pt.y;
        Redraw(v, centred);
        view.centre.x = pt.x;
        view.centre.y = pt.y;

        canvas.SetPenWidth(1);
        canvas.SetPenStyle(TPenStyle::Solid);
        canvas.SetPenColor(kMarkerColour);
        canvas.SetPenMode(TPenMode::Xor);
        if (withBox) {
            // In an image of 800 by 600, k is 40 and j is 20: the box runs from (16, 554) to (784,
            // 580) and its text starts at (22, 556).
            const int x1 = j - 4, y1 = h - j - 26, x2 = w - j + 4, y2 = h - j;
            // The black fill: pen and brush black, copy mode ...
            canvas.SetPenMode(TPenMode::Copy);
            canvas.SetPenColor(0x000000);
            canvas.SetBrushStyle(TBrushStyle::Solid);
            canvas.SetBrushColor(0x000000);
            canvas.Rectangle(x1, y1, x2, y2);
            // ... then the outline in the marker's xor pen.
            canvas.SetPenColor(kMarkerColour);
            canvas.SetPenMode(TPenMode::Xor);
            canvas.SetBrushStyle(TBrushStyle::Clear);
            canvas.Rectangle(x1, y1, x2, y2);
            TFontDescription font = canvas.Font();
            font.height = kBoxFontHeight;
            font.width = 0;
            font.escapement = 0;
            canvas.SetFont(font);
            // The overlay's one view shows drawing 2's text when drawing 1 has none.
            const bool second = v == 2 || (overlay && msg1.empty());
            canvas.SetFontColor(!second   ? kUnmatchedColour1
                                : overlay ? kOverlayColour2
                                          : kUnmatchedColour2);
            canvas.TextOut(j + 2, h - j - 24, second ? msg2 : msg1);
        }
        // The redraw drew the shown difference's marker already when there is one.
        if (!markerDrawn_[v - 1]) {
            // The tip goes to the middle of the image, where the centred view has the point. The
            // pen is the marker's xor pen here, with or without the box.
            canvas.MoveTo(cx, cy);
            canvas.LineTo(cx - 2 * k, cy + k);
            canvas.LineTo(cx - k, cy + 2 * k);
            canvas.LineTo(cx, cy);
        }
        canvas.SetPenMode(TPenMode::Copy);
        img.Changed();
    }
}

}  // namespace selvane
