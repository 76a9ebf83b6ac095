#include "app/window/view_controller.h"

#include <cstdio>

namespace selvane {
namespace {

std::string Format2(const char* format, double a, double b) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

ViewController::ViewController(CompareSlots& drawings, ViewImage& image1, ViewImage& image2)
    : slots_(drawings), image1_(image1), image2_(image2) {
    drawSlot = [this](int slot, Canvas& canvas, const ViewState& view, int w, int h, bool noCull,
                      bool thin) {
        ViewFrame frame = ViewFrame::Of(canvas, w, h, view, dispScale);
        frame.culling = noCull ? Culling::None : Culling::RowsInView;
        frame.thinning = thin ? Thinning::EveryFifthRowAndNoText : Thinning::None;
        if (overlay && slot == 1)
            DrawOverlay(slots_, frame, overlayLayers, comparisonShown_, kBackgroundColour,
                        connectors);
        else if (comparisonShown_)
            DrawCompared(slots_, slot, frame, ComparisonColoursOf(slot));
        else
            DrawLoaded(slots_, slot, frame, kBackgroundColour);
    };
}

TAcadPoint ViewController::PointAt(int v, TPixel pixel) {
    const ViewState& s = views[v - 1];
    ViewImage& img = Image(v);
    return ScreenToWorld(s.centre, pixel, s.width, s.height, img.Width(), img.Height(), dispScale);
}

void ViewController::DrawSlotInto(int v, Canvas& canvas, const ViewState& state, bool noCull,
                                  bool thin) {
    ViewImage& img = Image(v);
    if (drawSlot) drawSlot(v, canvas, state, img.Width(), img.Height(), noCull, thin);
}

void ViewController::Redraw(int v, const ViewState& state, bool noCull, bool thin) {
    ViewImage& img = Image(v);
    Canvas& canvas = img.ImageCanvas();
    FillCanvas(canvas, img.Width(), img.Height(), kBackgroundColour);
    gesture_[v - 1].crosshairShown = false;
    DrawSlotInto(v, canvas, state, noCull, thin);
    img.Changed();
}

void ViewController::ResizeRedraw() {
    gesture_[0].crosshairShown = false;
    gesture_[1].crosshairShown = false;
    const ViewState state = views[1];
    Redraw(2, state);
    Redraw(1, state);
}

void ViewController::RedrawBothCompared() {
    comparisonShown_ = true;
    const ViewState state = views[0];
    Redraw(1, state, true);
    Redraw(2, state, true);
}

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
    g.bandCorner = {x, y};
    if (button == MouseButton::Middle) {
        g.panDrag = true;
    } else if (button == MouseButton::Left || button == MouseButton::Right) {
        g.bandDrag = true;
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
    if (g.crosshairShown) DrawCrosshairLines(v, g.crosshair);
    DrawCrosshairLines(v, {x, y});
    canvas.SetPenColor(0xFFFFFF);
    canvas.SetPenMode(TPenMode::Copy);
    g.crosshair = {x, y};
    g.crosshairShown = true;
    img.Changed();

    const ViewState& s = views[v - 1];
    if (s.width == 0) return;

    const int w = img.Width();
    const int h = img.Height();
    const double sc =
        (static_cast<double>(h) / w >= s.height / s.width ? s.width / w : s.height / h) / dispScale;
    const TAcadPoint p = PointAt(v, {x, y});
    if (status) {
        status(1, Format2("W= %.2f , H= %.2f", w * sc, h * sc));
        status(2, Format2("X= %.2f , Y= %.2f", static_cast<double>(p.x), static_cast<double>(p.y)));
    }

    if (g.bandDrag && x != g.bandCorner.X && y != g.bandCorner.Y) {
        DrawBand(v, g.press, g.bandCorner);
        DrawBand(v, g.press, {x, y});
        g.bandCorner = {x, y};
        img.Changed();
    } else if (g.panDrag && x != g.bandCorner.X && y != g.bandCorner.Y && !g.panGuard) {
        g.panGuard = true;
        const TAcadPoint p0 = PointAt(v, g.bandCorner);
        ViewState preview = s;
        preview.centre.x = s.centre.x + (p0.x - p.x);
        preview.centre.y = s.centre.y + (p0.y - p.y);
        Redraw(v, preview, false, true);
        views[2 - v] = views[v - 1];
        g.panGuard = false;
    }
}

void ViewController::MouseUp(int v, MouseButton button, int x, int y) {
    // Only the left and right buttons end in a gesture, the middle one in a pan.
    if (button == MouseButton::Other) return;
    Gesture& g = gesture_[v - 1];
    g.bandDrag = false;
    g.panDrag = false;
    const TAcadPoint p0 = PointAt(v, g.press);
    const TAcadPoint p1 = PointAt(v, {x, y});
    ViewState& view = views[v - 1];
    SavedView& save = saved[v - 1];
    bool noCull = false;
    if (button == MouseButton::Middle) {
        PanBy(view, p0, p1);
    } else {
        const int dx = x - g.press.X;
        const int dy = y - g.press.Y;
        const int t = kGestureThreshold;
        if (dx > t && dy > t) {
            ZoomWindow(view, save, p0, p1);
        } else if (dx > t && -dy > t) {
            const TExtents& e = extents[v - 1];
            ZoomToExtents(view, save, e.min, e.max);
            noCull = true;
        } else if (-dx > t && -dy > t) {
            ZoomOut(view, save);
        } else if (-dx > t && dy > t) {
            RestoreView(view, save);
        } else {
            CentreOnMidpoint(view, p0, p1);
        }
    }
    const ViewState state = view;
    Redraw(v, state, noCull);
    Redraw(3 - v, state, noCull);
    views[2 - v] = state;
}

void ViewController::WheelStep(int v, int x, int y, double factor) {
    Gesture& g = gesture_[v - 1];
    const TAcadPoint p = PointAt(v, {x, y});
    ZoomAbout(views[v - 1], saved[v - 1], p, factor);
    if (g.wheelGuard) return;
    g.wheelGuard = true;
    const ViewState state = views[v - 1];
    Redraw(1, state);
    Redraw(2, state);
    views[2 - v] = state;
    g.wheelGuard = false;
}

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
        canvas.MoveTo(cx, cy);
        canvas.LineTo(cx - 2 * k, cy + k);
        canvas.LineTo(cx - k, cy + 2 * k);
        canvas.LineTo(cx, cy);
        canvas.SetPenMode(TPenMode::Copy);
        img.Changed();
    }
}

}  // namespace selvane
