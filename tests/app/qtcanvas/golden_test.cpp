// Small drawings rendered with the Qt canvas and compared with stored pictures.
#include "golden.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "app/qtcanvas/comparison_picture.h"
#include "app/qtcanvas/qt_canvas.h"
#include "render/renderer.h"

namespace selvane {
namespace {

TAcadLineBlk Line(long double x0, long double y0, long double x1, long double y1, TColor colour,
                  TPenStyle style = TPenStyle::Solid) {
    TAcadLineBlk row;
    row.st = {x0, y0, 0};
    row.ed = {x1, y1, 0};
    row.PenColor = colour;
    row.PenStyle = style;
    return row;
}

TCircleBlk Circle(long double x, long double y, double r, TColor colour) {
    TCircleBlk row;
    row.center = {x, y, 0};
    row.hankei = r;
    row.PenColor = colour;
    return row;
}

TArcBlk Arc(long double x, long double y, double r, double st, double ed, TColor colour) {
    TArcBlk row;
    row.center = {x, y, 0};
    row.hankei = r;
    row.st = st;
    row.ed = ed;
    row.PenColor = colour;
    return row;
}

TTextBlk Text(long double x, long double y, double height, std::string str, TColor colour) {
    TTextBlk row;
    row.pt10 = {x, y, 0};
    row.pt11 = row.pt10;
    row.code40 = height;
    row.code41 = 1;
    row.code44 = 1;
    row.str = std::move(str);
    row.PenColor = colour;
    return row;
}

// Draws the model over its extents as the loading pipeline does.
QImage DrawFitted(const DrawingModel& model, const TAcadPoint& min, const TAcadPoint& max, int w,
                  int h) {
    QImage image(w, h, QImage::Format_RGB32);
    QtCanvas canvas(image);
    FillCanvas(canvas, w, h, kBackgroundColour);
    const ViewState view = ViewOfExtents(min, max);
    DrawModel(model, ViewFrame::Of(canvas, w, h, view, kDefaultDispScale), kBackgroundColour);
    canvas.Flush();
    return image;
}

// A 100 x 60 drawing: the five pen styles, circles, arcs through 0 and not,
// a circle too small for a ring, an arc short enough for its chord.
DrawingModel Primitives() {
    DrawingModel m;
    const TPenStyle styles[] = {TPenStyle::Solid, TPenStyle::Dash, TPenStyle::Dot,
                                TPenStyle::DashDot, TPenStyle::DashDotDot};
    for (int i = 0; i < 5; ++i) {
        m.ModelLines.push_back(Line(0, 58 - 6 * i, 45, 58 - 6 * i, 0xFFFFFF, styles[i]));
    }
    m.ModelLines.push_back(Line(0, 0, 45, 25, 0x00FF00));
    m.ModelLines.push_back(Line(0, 0, 100, 0, 0x000000));  // background colour: drawn white
    m.ModelLines.push_back(Line(0, 0, 0, 60, 0x808080));
    m.ModelCircles.push_back(Circle(75, 40, 15, 0x0000FF));
    m.ModelCircles.push_back(Circle(75, 40, 0.1, 0xFFFFFF));  // one pixel
    m.ModelArcs.push_back(Arc(75, 40, 10, 30, 150, 0x00FFFF));
    m.ModelArcs.push_back(Arc(75, 40, 8, 300, 60, 0xFF00FF));  // through 0 degrees
    m.ModelArcs.push_back(Arc(75, 12, 10, 200, 340, 0xFFFF00));
    m.ModelArcs.push_back(Arc(30, 10, 20, 80, 80.5, 0xFFFFFF));  // its chord
    return m;
}

TEST(Golden, Primitives) {
    const QImage picture = DrawFitted(Primitives(), {0, 0, 0}, {100, 60, 0}, 240, 150);
    EXPECT_TRUE(golden::MatchesGolden(picture, "primitives"));
}

// Texts: alignments, rotation, Japanese, codes, a two-line MTEXT.
DrawingModel Texts() {
    DrawingModel m;
    m.ModelLines.push_back(Line(0, 0, 100, 0, 0x404040));
    m.ModelLines.push_back(Line(50, 0, 50, 60, 0x404040));
    m.ModelTexts.push_back(Text(2, 52, 5, "Left %%c30", 0xFFFFFF));
    TTextBlk centred = Text(0, 0, 5, "Centre", 0x00FFFF);
    centred.code72 = 1;
    centred.pt11 = {50, 42, 0};
    m.ModelTexts.push_back(centred);
    TTextBlk right = Text(0, 0, 5, "Right 100%%%", 0x00FF00);
    right.code72 = 2;
    right.pt11 = {98, 32, 0};
    m.ModelTexts.push_back(right);
    m.ModelTexts.push_back(Text(2, 20, 6, "図面比較テスト", 0xFFFFFF));
    TTextBlk rotated = Text(60, 2, 5, "30°", 0x0000FF);
    rotated.code50 = 30;
    m.ModelTexts.push_back(rotated);
    TTextBlk mtext = Text(2, 12, 4, "{\\fArial|b0;第1行}\\P二行目 line", 0xFF8000);
    mtext.mtflag = true;
    mtext.code71 = 1;
    mtext.pt11 = {};  // no direction: unrotated
    m.ModelTexts.push_back(mtext);
    TTextBlk vertical = Text(95, 5, 4, "縦書き", 0xFFFFFF);
    vertical.mtflag = true;
    vertical.pt11 = {0, 1, 0};
    m.ModelTexts.push_back(vertical);
    return m;
}

TEST(Golden, Texts) {
    const QImage picture = DrawFitted(Texts(), {0, 0, 0}, {100, 60, 0}, 400, 240);
    EXPECT_TRUE(golden::MatchesGolden(picture, "texts"));
}

TEST(Golden, ComparisonPicture) {
    CompareSlots slots;
    DrawingSlot& d1 = slots.Drawing1;
    DrawingSlot& d2 = slots.Drawing2;
    d1.Lines = {Line(0, 0, 100, 0, 0), Line(0, 0, 0, 50, 0), Line(10, 10, 60, 40, 0)};
    d2.Lines = {Line(0, 0, 100, 0, 0), Line(0, 0, 0, 50, 0), Line(10, 10, 60, 45, 0)};
    d1.Lines[0].checked = d1.Lines[1].checked = true;
    d2.Lines[0].checked = d2.Lines[1].checked = true;
    d1.Circles = {Circle(80, 30, 10, 0)};
    d2.Circles = {Circle(80, 30, 12, 0)};
    d1.Arcs = {Arc(30, 30, 15, 350, 10, 0)};
    d2.Arcs = {Arc(30, 30, 15, 350, 10, 0)};
    d1.Arcs[0].checked = d2.Arcs[0].checked = true;
    d1.Texts = {Text(5, 45, 4, "%%c12 旧", 0)};
    d2.Texts = {Text(5, 45, 4, "%%c12 新", 0)};
    d1.Extents = {{0, 0, 0}, {100, 50, 0}};
    d2.Extents = {{0, 0, 0}, {100, 55, 0}};
    const QImage picture = ComparisonPicture(slots, QSize(404, 160));
    EXPECT_EQ(picture.size(), QSize(404, 160));
    EXPECT_TRUE(golden::MatchesGolden(picture, "comparison"));
}

}  // namespace
}  // namespace selvane
