// The interactive views on recording canvases: gestures and their 10-pixel
// thresholds, the band and cross-hair in xor modes, the thinned pan preview,
// wheel zoom about the pointer, Pan's marker and message box.
#include <QTest>
#include <algorithm>

#include "app/window/view_controller.h"
#include "render/renderer.h"
#include "tests/support/recording_canvas.h"

using namespace selvane;

namespace {

class FakeImage : public ViewImage {
  public:
    FakeImage(int w, int h) : w_(w), h_(h) {}
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    Canvas& ImageCanvas() override { return canvas; }
    void Changed() override { ++changed; }
    RecordingCanvas canvas;
    int changed = 0;

  private:
    int w_, h_;
};

struct Draw {
    int slot;
    ViewState view;
    bool noCull;
    bool thin;
};

struct Rig {
    CompareSlots drawings;
    FakeImage image1{321, 250};
    FakeImage image2{321, 250};
    ViewController views{drawings, image1, image2};
    std::vector<Draw> draws;
    std::vector<std::pair<int, std::string>> panels;

    Rig() {
        views.drawSlot = [this](int slot, Canvas&, const ViewState& v, int, int, Culling culling,
                                Thinning thinning) {
            draws.push_back(
                {slot, v, culling == Culling::None, thinning == Thinning::EveryFifthRowAndNoText});
        };
        views.status = [this](int panel, const std::string& text) {
            panels.emplace_back(panel, text);
        };
        ViewState s;
        s.centre = {50, 25, 0};
        s.width = 100;
        s.height = 50;
        views.views = {s, s};
        views.saved[0] = {{7, 8, 0}, 30, 20};
        views.extents[0] = {{0, 0, 0}, {200, 100, 0}};
        views.extents[1] = {{-10, -10, 0}, {10, 10, 0}};
    }
    TAcadPoint At(int v, int x, int y) const {
        const ViewState& s = views.views[v - 1];
        return ScreenToWorld(s.centre, {x, y}, s.width, s.height, 321, 250, 0.98);
    }
};

bool SameView(const ViewState& a, const ViewState& b) {
    return a.centre.x == b.centre.x && a.centre.y == b.centre.y && a.width == b.width &&
           a.height == b.height;
}

std::vector<std::string> Rectangles(const RecordingCanvas& c, int w, int h) {
    std::vector<std::string> out;
    for (const std::string& s : c.Log({"Rectangle"}))
        if (s != "Rectangle 0 0 " + std::to_string(w) + " " + std::to_string(h)) out.push_back(s);
    return out;
}

// The pens of the lines and arcs drawn, in order, as "width colour", one entry per
// run of strokes with the same pen.
std::vector<std::string> Strokes(const RecordingCanvas& c) {
    std::vector<std::string> out;
    long long width = 1, colour = 0;
    for (const CanvasCall& call : c.calls) {
        if (call.op == "PenWidth") width = call.args[0];
        if (call.op == "PenColor") colour = call.args[0];
        if (call.op != "LineTo" && call.op != "Arc") continue;
        const std::string pen = std::to_string(width) + " " + std::to_string(colour);
        if (out.empty() || out.back() != pen) out.push_back(pen);
    }
    return out;
}

// The marker's four strokes with the tip at (x, y) in a 321-pixel image (k = 16).
std::vector<std::string> MarkerAt(int x, int y) {
    const auto at = [](const char* op, int px, int py) {
        return std::string(op) + " " + std::to_string(px) + " " + std::to_string(py);
    };
    return {at("MoveTo", x, y), at("LineTo", x - 32, y + 16), at("LineTo", x - 16, y + 32),
            at("LineTo", x, y)};
}

std::vector<std::string> LastStrokes(const RecordingCanvas& c, std::size_t n) {
    const std::vector<std::string> lines = c.Log({"MoveTo", "LineTo"});
    if (lines.size() < n) return lines;
    return std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(n), lines.end());
}

// Drawing 2 holds one unmatched line from (30, 20) to (40, 20), listed and
// shown by the navigation; the views were redrawn compared.
void ShowLine(Rig& rig) {
    TLineRow line;
    line.st = {30, 20, 0};
    line.ed = {40, 20, 0};
    rig.drawings.Drawing2.Lines = {line};
    rig.drawings.Drawing2.Extents = {{0, 0, 0}, {200, 100, 0}};
    rig.views.RedrawBothCompared();
    rig.views.ShowDifference({2, kLineKind, 0, {35, 20, 0}});
    rig.views.Pan({35, 20, 0}, "", "");
}

}  // namespace

class ViewTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void releaseGesturesFollowTheirThresholds_data();
    void releaseGesturesFollowTheirThresholds();
    void fitThenRestoreReturnsToTheViewBeforeTheFit();
    void bandIsRedrawnOnlyWhenBothCoordinatesChange();
    void crosshairIsErasedByDrawingItAgainInXor();
    void readoutsShowAreaAndPointer();
    void middleDragPreviewsThinnedThenPans();
    void wheelStepKeepsThePointUnderThePointer();
    void panMarksTheDifferenceAndShowsTheMessages();
    void panWithoutMessagesDrawsNoBox();
    void resizeRedrawsBothWithViewTwo();
    void shownDifferenceStaysHighlightedThroughZoomAndPan();
    void zoomToShownFramesItWithAMargin_data();
    void zoomToShownFramesItWithAMargin();
    void zoomBackRetracesEveryZoom();
    void otherButtonsStartAndEndNoGesture();
};

void ViewTest::releaseGesturesFollowTheirThresholds_data() {
    QTest::addColumn<int>("button");  // 0 left, 1 right
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QString>("operation");
    QTest::newRow("11 right 11 down: window") << 0 << 11 << 11 << "window";
    QTest::newRow("10 right 10 down: centre") << 0 << 10 << 10 << "centre";
    QTest::newRow("11 right 10 down: centre") << 0 << 11 << 10 << "centre";
    QTest::newRow("right button drag: window") << 1 << 40 << 30 << "window";
    QTest::newRow("right and up: fit") << 0 << 11 << -11 << "fit";
    QTest::newRow("left and up: zoom out") << 0 << -11 << -11 << "out";
    QTest::newRow("left and down: restore") << 1 << -11 << 11 << "restore";
    QTest::newRow("plain click: centre") << 0 << 0 << 0 << "centre";
    QTest::newRow("straight drag: centre") << 0 << 60 << 0 << "centre";
}

void ViewTest::releaseGesturesFollowTheirThresholds() {
    QFETCH(int, button);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(QString, operation);
    Rig rig;
    const MouseButton b = button == 0 ? MouseButton::Left : MouseButton::Right;
    const int x0 = 150, y0 = 120;
    const TAcadPoint p0 = rig.At(1, x0, y0), p1 = rig.At(1, x0 + dx, y0 + dy);
    ViewState expected = rig.views.views[0];
    SavedView save = rig.views.saved[0];
    if (operation == "window") ZoomWindow(expected, save, p0, p1);
    if (operation == "fit") ZoomToExtents(expected, save, {0, 0, 0}, {200, 100, 0});
    if (operation == "out") ZoomOut(expected, save);
    if (operation == "restore") RestoreView(expected, save);
    if (operation == "centre") CentreOnMidpoint(expected, p0, p1);

    rig.views.MouseDown(1, b, x0, y0);
    QVERIFY(rig.views.BandDragging(1));
    rig.views.MouseUp(1, b, x0 + dx, y0 + dy);
    QVERIFY(!rig.views.BandDragging(1));
    QVERIFY(SameView(rig.views.views[0], expected));
    QVERIFY(SameView(rig.views.views[1], expected));
    // View 1 first, then view 2, both with the new state; only the fit draws
    // without culling.
    QCOMPARE(rig.draws.size(), size_t(2));
    QCOMPARE(rig.draws[0].slot, 1);
    QCOMPARE(rig.draws[1].slot, 2);
    for (const Draw& d : rig.draws) {
        QVERIFY(SameView(d.view, expected));
        QCOMPARE(d.noCull, operation == "fit");
        QVERIFY(!d.thin);
    }
}

void ViewTest::fitThenRestoreReturnsToTheViewBeforeTheFit() {
    Rig rig;
    const ViewState before = rig.views.views[1];
    rig.views.MouseDown(2, MouseButton::Left, 100, 100);
    rig.views.MouseUp(2, MouseButton::Left, 130, 70);  // right and up: fit drawing 2
    QCOMPARE(rig.views.views[0].width, 20.0);
    QCOMPARE(rig.views.views[0].height, 20.0);
    rig.views.MouseDown(2, MouseButton::Left, 100, 100);
    rig.views.MouseUp(2, MouseButton::Left, 70, 130);  // left and down: restore
    QVERIFY(SameView(rig.views.views[0], before));
    QVERIFY(SameView(rig.views.views[1], before));
}

void ViewTest::bandIsRedrawnOnlyWhenBothCoordinatesChange() {
    Rig rig;
    RecordingCanvas& c = rig.image1.canvas;
    rig.views.MouseDown(1, MouseButton::Left, 10, 10);
    QCOMPARE(Rectangles(c, 321, 250), (std::vector<std::string>{"Rectangle 10 10 10 10"}));
    QCOMPARE(c.PenMode(), TPenMode::Copy);  // set back after the band
    c.Clear();
    rig.views.MouseMove(1, 20, 20);
    QCOMPARE(Rectangles(c, 321, 250),
             (std::vector<std::string>{"Rectangle 10 10 10 10", "Rectangle 10 10 20 20"}));
    // The band pen: width 3, dash-dot-dot, black, not-xor, no fill.
    const std::vector<std::string> log = c.Log({"PenWidth", "PenStyle", "PenMode", "BrushStyle"});
    QVERIFY(std::find(log.begin(), log.end(), "PenWidth 3") != log.end());
    QVERIFY(std::find(log.begin(), log.end(), "PenMode 2") != log.end());
    QVERIFY(std::find(log.begin(), log.end(), "PenStyle 4") != log.end());
    QVERIFY(std::find(log.begin(), log.end(), "BrushStyle 1") != log.end());
    c.Clear();
    rig.views.MouseMove(1, 35, 20);  // only x changed: the band stays
    QVERIFY(Rectangles(c, 321, 250).empty());
    rig.views.MouseMove(1, 35, 20 + 1);
    QCOMPARE(Rectangles(c, 321, 250),
             (std::vector<std::string>{"Rectangle 10 10 20 20", "Rectangle 10 10 35 21"}));
}

void ViewTest::crosshairIsErasedByDrawingItAgainInXor() {
    Rig rig;
    RecordingCanvas& c = rig.image1.canvas;
    rig.views.MouseMove(1, 40, 30);
    QVERIFY(rig.views.CrosshairShown(1));
    QCOMPARE(
        c.Log({"MoveTo", "LineTo"}),
        (std::vector<std::string>{"MoveTo 0 29", "LineTo 321 29", "MoveTo 39 0", "LineTo 39 250"}));
    c.Clear();
    rig.views.MouseMove(1, 50, 60);
    QCOMPARE(
        c.Log({"MoveTo", "LineTo"}),
        (std::vector<std::string>{"MoveTo 0 29", "LineTo 321 29", "MoveTo 39 0", "LineTo 39 250",
                                  "MoveTo 0 59", "LineTo 321 59", "MoveTo 49 0", "LineTo 49 250"}));
    const std::vector<std::string> pen = c.Log({"PenColor", "PenMode"});
    QCOMPARE(pen.front(), std::string("PenColor 32768"));  // 0x008000
    QCOMPARE(pen[1], std::string("PenMode 1"));            // xor
    // A redraw clears the image, and with it the cross-hair.
    rig.views.Redraw(1, rig.views.views[0]);
    QVERIFY(!rig.views.CrosshairShown(1));
}

void ViewTest::readoutsShowAreaAndPointer() {
    Rig rig;
    rig.views.MouseMove(1, 160, 125);
    // 100 x 50 in 321 x 250: the width rules, s = 100 / 321 / 0.98.
    const double s = 100.0 / 321 / 0.98;
    char area[64];
    std::snprintf(area, sizeof area, "W= %.2f , H= %.2f", 321 * s, 250 * s);
    QCOMPARE(rig.panels.size(), size_t(2));
    QCOMPARE(rig.panels[0], (std::pair<int, std::string>(1, area)));
    QCOMPARE(rig.panels[1], (std::pair<int, std::string>(2, "X= 50.00 , Y= 25.00")));
    // No drawing (W = 0): no readout.
    Rig empty;
    empty.views.views[0].width = 0;
    empty.views.MouseMove(1, 10, 10);
    QVERIFY(empty.panels.empty());
}

void ViewTest::middleDragPreviewsThinnedThenPans() {
    Rig rig;
    const ViewState before = rig.views.views[0];
    const TAcadPoint p0 = rig.At(1, 100, 100), p1 = rig.At(1, 130, 90);
    rig.views.MouseDown(1, MouseButton::Middle, 100, 100);
    QVERIFY(rig.views.PanDragging(1));
    QVERIFY(Rectangles(rig.image1.canvas, 321, 250).empty());  // no band
    rig.views.MouseMove(1, 130, 90);
    // The view under the pointer, then the other one following it, both
    // thinned, at the moved centre.
    QCOMPARE(rig.draws.size(), size_t(2));
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(rig.draws[i].slot, i + 1);
        QVERIFY(rig.draws[i].thin);
        QVERIFY(!rig.draws[i].noCull);
        QCOMPARE(rig.draws[i].view.centre.x, before.centre.x + (p0.x - p1.x));
        QCOMPARE(rig.draws[i].view.centre.y, before.centre.y + (p0.y - p1.y));
    }
    QVERIFY(SameView(rig.views.views[0], before));  // the state changes at release
    rig.draws.clear();
    rig.views.MouseUp(1, MouseButton::Middle, 130, 90);
    ViewState expected = before;
    PanBy(expected, p0, p1);
    QVERIFY(SameView(rig.views.views[0], expected));
    QVERIFY(SameView(rig.views.views[1], expected));
    QCOMPARE(rig.draws.size(), size_t(2));
    QVERIFY(!rig.draws[0].thin && !rig.draws[1].thin);
}

void ViewTest::wheelStepKeepsThePointUnderThePointer() {
    Rig rig;
    const TAcadPoint under = rig.At(2, 250, 60);
    rig.views.WheelStep(2, 250, 60, 2.0);  // toward the user: zoom out
    QCOMPARE(rig.views.views[1].width, 200.0);
    QCOMPARE(rig.views.views[1].height, 100.0);
    QVERIFY(SameView(rig.views.views[0], rig.views.views[1]));
    const TAcadPoint after = rig.At(2, 250, 60);
    QVERIFY(std::abs(static_cast<double>(after.x - under.x)) < 1e-9);
    QVERIFY(std::abs(static_cast<double>(after.y - under.y)) < 1e-9);
    // Image1 first, then Image2.
    QCOMPARE(rig.draws.size(), size_t(2));
    QCOMPARE(rig.draws[0].slot, 1);
    rig.views.WheelStep(2, 250, 60, 0.5);
    QCOMPARE(rig.views.views[0].width, 100.0);
}

void ViewTest::panMarksTheDifferenceAndShowsTheMessages() {
    Rig rig;
    rig.views.Pan({12, -7, 0}, "drawing one", "");
    for (int v = 1; v <= 2; ++v) {
        const ViewState& s = rig.views.views[v - 1];
        QCOMPARE(static_cast<double>(s.centre.x), 12.0);
        QCOMPARE(static_cast<double>(s.centre.y), -7.0);
        QCOMPARE(s.width, 100.0);
        RecordingCanvas& c = (v == 1 ? rig.image1 : rig.image2).canvas;
        // k = 321 div 20 = 16, j = 8; the box from (4, h-34) to (317, h-8).
        QCOMPARE(Rectangles(c, 321, 250),
                 (std::vector<std::string>{"Rectangle 4 216 317 242", "Rectangle 4 216 317 242"}));
        const std::vector<std::string> text = c.Log({"TextOut", "FontColor"});
        QCOMPARE(text.back(), v == 1 ? std::string("TextOut 10 218 drawing one")
                                     : std::string("TextOut 10 218"));
        QCOMPARE(text.front(), v == 1 ? std::string("FontColor 255")      // red
                                      : std::string("FontColor 65535"));  // yellow
        // The marker: a triangle with its tip on the difference.
        const std::vector<std::string> lines = c.Log({"MoveTo", "LineTo"});
        QCOMPARE(std::vector<std::string>(lines.end() - 4, lines.end()),
                 (std::vector<std::string>{"MoveTo 160 125", "LineTo 128 141", "LineTo 144 157",
                                           "LineTo 160 125"}));
        QCOMPARE(c.PenMode(), TPenMode::Copy);
    }
}

void ViewTest::panWithoutMessagesDrawsNoBox() {
    Rig rig;
    rig.views.Pan({1, 2, 0}, "", "");
    QVERIFY(Rectangles(rig.image1.canvas, 321, 250).empty());
    QVERIFY(rig.image1.canvas.Log({"TextOut"}).empty());
    QCOMPARE(rig.image2.canvas.Log({"LineTo"}).size(), size_t(3));
}

void ViewTest::resizeRedrawsBothWithViewTwo() {
    Rig rig;
    rig.views.views[1].width = 77;
    rig.views.ResizeRedraw();
    QCOMPARE(rig.draws.size(), size_t(2));
    QCOMPARE(rig.draws[0].slot, 2);
    QCOMPARE(rig.draws[1].slot, 1);
    QCOMPARE(rig.draws[1].view.width, 77.0);
}

// The difference shown keeps its highlight (halo, gap, the line three
// pixels wide in drawing 2's colour) in its own view and its marker in both,
// at the pixel of its point, through a wheel step and a middle drag; the
// marker is drawn once, not erased by Pan's own.
void ViewTest::shownDifferenceStaysHighlightedThroughZoomAndPan() {
    Rig rig;
    ShowLine(rig);
    const std::string halo = std::to_string(kHighlightHaloColour);
    const std::vector<std::string> highlighted{"9 " + halo, "5 0", "3 65535", "1 32768"};
    QCOMPARE(Strokes(rig.image2.canvas), highlighted);
    QCOMPARE(Strokes(rig.image1.canvas), (std::vector<std::string>{"1 32768"}));
    QCOMPARE(LastStrokes(rig.image1.canvas, 4), MarkerAt(160, 125));
    QCOMPARE(rig.image2.canvas.Log({"LineTo"}).size(), size_t(3 + 3));  // 3 passes, 1 marker

    // A wheel step in at (100, 100): the point moves away from the centre and
    // the marker with it.
    const auto tipOf = [&](int v) {
        const ViewState& s = rig.views.views[v - 1];
        return WorldToPixel(RelativeToCentre({35, 20, 0}, s.centre), {160, 125},
                            ViewScale(s.width, s.height, 321, 250, 0.98));
    };
    rig.image1.canvas.Clear();
    rig.image2.canvas.Clear();
    rig.views.WheelStep(1, 100, 100, 0.5);
    TPixel tip = tipOf(1);
    QVERIFY(tip != (TPixel{160, 125}));
    QCOMPARE(Strokes(rig.image2.canvas), highlighted);
    QCOMPARE(LastStrokes(rig.image1.canvas, 4), MarkerAt(tip.X, tip.Y));
    QCOMPARE(LastStrokes(rig.image2.canvas, 4), MarkerAt(tip.X, tip.Y));

    // The pan preview and the pan keep them too.
    rig.image1.canvas.Clear();
    rig.image2.canvas.Clear();
    rig.views.MouseDown(2, MouseButton::Middle, 200, 150);
    rig.views.MouseMove(2, 190, 140);
    // After the cross-hair: the thinned preview, highlighted.
    const std::vector<std::string> preview = Strokes(rig.image2.canvas);
    QCOMPARE(std::vector<std::string>(preview.begin() + 1, preview.end()), highlighted);
    rig.views.MouseUp(2, MouseButton::Middle, 190, 140);
    tip = tipOf(2);
    QCOMPARE(LastStrokes(rig.image1.canvas, 4), MarkerAt(tip.X, tip.Y));
    QCOMPARE(LastStrokes(rig.image2.canvas, 4), MarkerAt(tip.X, tip.Y));

    // Forgotten with the comparison: nothing over the redrawn views.
    rig.views.ForgetComparison();
    rig.image2.canvas.Clear();
    rig.views.ResizeRedraw();
    QVERIFY(Strokes(rig.image2.canvas).empty());
    QVERIFY(!rig.views.ZoomToShown());
}

void ViewTest::zoomToShownFramesItWithAMargin_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("w");  // the framed width and height
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("cx");
    QTest::addColumn<double>("cy");
    // The line 10 long: a quarter of it on each side.
    QTest::newRow("line") << int(kLineKind) << 15.0 << 5.0 << 35.0 << 20.0;
    // A circle of radius 4 at (60, 50): 8 across, 2 on each side.
    QTest::newRow("circle") << int(kCircleKind) << 12.0 << 12.0 << 60.0 << 50.0;
    // A point: at least 0.5 % of the drawing's 200 on each side.
    QTest::newRow("point") << int(kArcKind) << 2.0 << 2.0 << 5.0 << 6.0;
}

// "Zoom to the difference" fits the shown difference's box with a margin
// into both views, and ZoomBack returns to the view before.
void ViewTest::zoomToShownFramesItWithAMargin() {
    QFETCH(int, kind);
    QFETCH(double, w);
    QFETCH(double, h);
    QFETCH(double, cx);
    QFETCH(double, cy);
    Rig rig;
    ShowLine(rig);
    TCircleRow circle;
    circle.center = {60, 50, 0};
    circle.hankei = 4;
    rig.drawings.Drawing2.Circles = {circle};
    TArcRow dot;  // an arc of no radius: a point
    dot.center = {5, 6, 0};
    dot.st = 0;
    dot.ed = 90;
    rig.drawings.Drawing2.Arcs = {dot};
    rig.views.ShowDifference({2, kind, 0, {cx, cy, 0}});
    const ViewState before = rig.views.views[0];
    rig.draws.clear();
    QVERIFY(rig.views.ZoomToShown());
    for (int v = 0; v < 2; ++v) {
        QCOMPARE(rig.views.views[v].width, w);
        QCOMPARE(rig.views.views[v].height, h);
        QCOMPARE(static_cast<double>(rig.views.views[v].centre.x), cx);
        QCOMPARE(static_cast<double>(rig.views.views[v].centre.y), cy);
    }
    QCOMPARE(rig.draws.size(), size_t(2));
    QVERIFY(rig.views.ZoomBack());
    QVERIFY(SameView(rig.views.views[0], before));
    QVERIFY(SameView(rig.views.views[1], before));
}

// Every zoom (wheel, gestures, keys, fit, zoom to the difference) can be
// taken back one by one, while the left-and-down gesture keeps its one
// level; pans and clicks are not zooms.
void ViewTest::zoomBackRetracesEveryZoom() {
    Rig rig;
    rig.drawings.Drawing1.Lines = {TLineRow{}};
    rig.drawings.Drawing1.Extents = {{0, 0, 0}, {200, 100, 0}};
    QVERIFY(!rig.views.ZoomBack());
    std::vector<ViewState> states{rig.views.views[0]};
    rig.views.WheelStep(1, 100, 100, 0.5);
    states.push_back(rig.views.views[0]);
    rig.views.MouseDown(1, MouseButton::Left, 50, 50);
    rig.views.MouseUp(1, MouseButton::Left, 150, 150);  // a window
    states.push_back(rig.views.views[0]);
    rig.views.ZoomCentre(2.0);
    QCOMPARE(rig.views.views[0].width, states.back().width * 2);
    states.push_back(rig.views.views[0]);
    rig.views.MouseDown(1, MouseButton::Middle, 50, 50);
    rig.views.MouseUp(1, MouseButton::Middle, 80, 60);  // a pan: not a zoom
    rig.views.FitBoth();
    QCOMPARE(rig.views.views[0].width, 200.0);
    QCOMPARE(rig.views.views[1].height, 100.0);
    QCOMPARE(rig.views.ZoomHistorySize(), size_t(4));
    // The gesture restores only the view before the fit, as it always did.
    rig.views.MouseDown(1, MouseButton::Left, 150, 50);
    rig.views.MouseUp(1, MouseButton::Left, 100, 100);
    const ViewState restored = rig.views.views[0];
    QCOMPARE(restored.width, states.back().width);
    for (std::size_t i = states.size(); i-- > 0;) {
        QVERIFY(rig.views.ZoomBack());
        QCOMPARE(rig.views.views[0].width, states[i].width);
        QCOMPARE(rig.views.views[1].width, states[i].width);
    }
    QVERIFY(SameView(rig.views.views[0], states[0]));
    QVERIFY(!rig.views.ZoomBack());
}

// Back, forward and the like: no band, no redraw, no view change, and a left
// drag going on keeps its press point.
void ViewTest::otherButtonsStartAndEndNoGesture() {
    Rig rig;
    const ViewState before = rig.views.views[0];
    rig.views.MouseDown(1, MouseButton::Other, 10, 10);
    rig.views.MouseUp(1, MouseButton::Other, 100, 100);  // would zoom to a window
    rig.views.MouseDown(1, MouseButton::Other, 100, 100);
    rig.views.MouseUp(1, MouseButton::Other, 100, 100);  // would re-centre
    QCOMPARE(rig.draws.size(), size_t(0));
    QCOMPARE(rig.image1.canvas.Log({"Rectangle"}).size(), size_t(0));
    QVERIFY(SameView(rig.views.views[0], before));
    QVERIFY(SameView(rig.views.views[1], before));

    rig.views.MouseDown(1, MouseButton::Left, 20, 20);
    rig.views.MouseDown(1, MouseButton::Other, 200, 200);
    rig.views.MouseUp(1, MouseButton::Other, 200, 200);
    QVERIFY(rig.views.BandDragging(1));
    // The window from the left press: its centre is between (20, 20) and (120, 90).
    const TAcadPoint p0 = rig.At(1, 20, 20), p1 = rig.At(1, 120, 90);
    rig.views.MouseUp(1, MouseButton::Left, 120, 90);
    QCOMPARE(rig.draws.size(), size_t(2));
    QCOMPARE(static_cast<double>(rig.views.views[0].centre.x),
             static_cast<double>((p0.x + p1.x) / 2));
}

QTEST_MAIN(ViewTest)
#include "view_test.moc"
