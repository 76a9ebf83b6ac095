// The loader raises the end angle of arcs that run through 0 degrees before
// the rows go into a slot; the renderers never change a row but draw as if
// the end were raised. Either way the picture must be the same, and the
// slot's picture must be the model's.
#include <gtest/gtest.h>

#include <QImage>

#include "app/qtcanvas/qt_canvas.h"
#include "load/load_drawing.h"
#include "render/renderer.h"

namespace selvane {
namespace {

TArcBlk Arc(long double x, long double y, double r, double st, double ed) {
    TArcBlk row;
    row.center = {x, y, 0};
    row.hankei = r;
    row.st = st;
    row.ed = ed;
    row.PenColor = 0x0000FF;
    return row;
}

DrawingModel ArcModel() {
    DrawingModel m;
    m.LayerTable.resize(2);
    m.LayerTable[1].visible = false;
    m.ModelArcs = {
        Arc(20, 20, 15, 350, 10),      // through 0 degrees
        Arc(60, 20, 15, 10, 350),      // the long way round, not through 0
        Arc(20, 60, 15, 270, 90),      // the right half
        Arc(60, 60, 15, 90, 90),       // no sweep: its chord, a dot
        Arc(100, 20, 15, 359.5, 0.2),  // 0.7 degrees through 0: its chord
        Arc(100, 60, 15, 1000, 0),     // angles beyond a turn
        Arc(20, 100, 15, 300, 30),     // on a hidden layer
        Arc(60, 100, 15, 300, 30),     // hidden by code60 in the model
    };
    m.ModelArcs[6].layindex = 1;
    m.ModelArcs[7].code60 = 1;
    m.ModelExtents = {{0, 0, 0}, {120, 120, 0}};
    return m;
}

constexpr int kW = 300;
constexpr int kH = 300;

QImage DrawModelPicture(const DrawingModel& m) {
    QImage image(kW, kH, QImage::Format_RGB32);
    QtCanvas canvas(image);
    FillCanvas(canvas, kW, kH, kBackgroundColour);
    const ViewState v = ViewOfExtents(m.ModelExtents.min, m.ModelExtents.max);
    DrawModel(m, ViewFrame::Of(canvas, kW, kH, v, kDefaultDispScale), kBackgroundColour);
    canvas.Flush();
    return image;
}

TEST(PreparedArcs, TheModelPictureIsTheSameBeforeAndAfter) {
    DrawingModel raw = ArcModel();
    DrawingModel prepared = ArcModel();
    double W = 0, H = 0;
    ViewSizeFromExtents(prepared.ModelExtents, W, H);
    PrepareArcsForComparison(prepared, W, H, kDefaultDispScale);
    EXPECT_EQ(prepared.ModelArcs[0].ed, 370) << "the loader did raise it";
    EXPECT_EQ(DrawModelPicture(raw), DrawModelPicture(prepared));
}

TEST(PreparedArcs, TheSlotPictureMatchesTheModelPicture) {
    DrawingModel model = ArcModel();
    model.ModelArcs.pop_back();  // code60 rows show in the slot's picture only
    const QImage expected = DrawModelPicture(model);

    double W = 0, H = 0;
    ViewSizeFromExtents(model.ModelExtents, W, H);
    PrepareArcsForComparison(model, W, H, kDefaultDispScale);
    CompareSlots slots;
    MoveIntoSlot(model, slots.Drawing2);
    QImage image(kW, kH, QImage::Format_RGB32);
    QtCanvas canvas(image);
    FillCanvas(canvas, kW, kH, kBackgroundColour);
    const ViewState v = ViewOfExtents(slots.Drawing2.Extents.min, slots.Drawing2.Extents.max);
    // Unmatched rows in the model's own colour, so that the pictures compare.
    DrawCompared(slots, 2, ViewFrame::Of(canvas, kW, kH, v, kDefaultDispScale),
                 {kMatchedColour, 0x0000FF});
    canvas.Flush();
    EXPECT_EQ(image, expected);
}

}  // namespace
}  // namespace selvane
