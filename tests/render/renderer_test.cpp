#include "render/renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "geometry/boxes.h"
#include "geometry/geometry.h"
#include "tests/support/recording_canvas.h"

namespace selvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A 200 x 100 image at one drawing unit per pixel, centred on the origin:
// the view rectangle is (-100, -50)-(100, 50) and the centre pixel (100, 50).
constexpr int kW = 200;
constexpr int kH = 100;
constexpr TPixel kCentrePixel{100, 50};

TAcadLineBlk Line(long double x0, long double y0, long double x1, long double y1) {
    TAcadLineBlk row;
    row.st = {x0, y0, 0};
    row.ed = {x1, y1, 0};
    row.PenColor = 0x0000FF;
    return row;
}

TAcadLineBlk Shaped(TAcadLineBlk row, TLineShape shape) {
    row.shape = shape;
    return row;
}

TCircleBlk Circle(long double x, long double y, double r) {
    TCircleBlk row;
    row.center = {x, y, 0};
    row.hankei = r;
    row.PenColor = 0x0000FF;
    return row;
}

TArcBlk Arc(long double x, long double y, double r, double st, double ed) {
    TArcBlk row;
    row.center = {x, y, 0};
    row.hankei = r;
    row.st = st;
    row.ed = ed;
    row.PenColor = 0x0000FF;
    return row;
}

TTextBlk Text(long double x, long double y, std::string str) {
    TTextBlk row;
    row.pt10 = {x, y, 0};
    row.code40 = 10;
    row.code41 = 1;
    row.code44 = 1;
    row.str = std::move(str);
    row.PenColor = 0x0000FF;
    return row;
}

std::vector<std::string> DrawOps(const RecordingCanvas& canvas) {
    return canvas.Log({"MoveTo", "LineTo", "Arc", "SetPixel", "TextOut"});
}

std::vector<std::string> ModelOps(const DrawingModel& model, double W = kW, double H = kH,
                                  double dispScale = 1) {
    RecordingCanvas canvas;
    DrawModel(model, {canvas, kW, kH, {}, W, H, dispScale}, kBackgroundColour);
    return DrawOps(canvas);
}

struct ComparedView {
    bool noCulling = false;
    bool thinning = false;
};

RecordingCanvas DrawSlot(const CompareSlots& slots, int slot, ComparedView v = {}) {
    RecordingCanvas canvas;
    const TColor unmatched = slot == 1 ? kUnmatchedColour1 : kUnmatchedColour2;
    ViewFrame frame{canvas, kW, kH, {}, kW, kH, 1};
    frame.culling = v.noCulling ? Culling::None : Culling::RowsInView;
    frame.thinning = v.thinning ? Thinning::EveryFifthRowAndNoText : Thinning::None;
    DrawCompared(slots, slot, frame, {kMatchedColour, unmatched});
    return canvas;
}

// ---- The primitive drawers: exact pixels and calls -----------------------

struct PrimitiveCase {
    std::string name;
    std::function<void(DrawingModel&)> fill;
    std::vector<std::string> ops;
};

class PrimitivePixels : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitivePixels, DrawsExactly) {
    DrawingModel model;
    GetParam().fill(model);
    EXPECT_EQ(ModelOps(model), GetParam().ops);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrimitivePixels,
    ::testing::Values(
        // -3.5 rounds to -4 and 2.5 to 2 (halves to even); y is flipped.
        PrimitiveCase{"LineEnds",
                      [](DrawingModel& m) { m.ModelLines.push_back(Line(10, 5, -3.5, 2.5)); },
                      {"MoveTo 110 45", "LineTo 96 48"}},
        // A zero-length LINE draws as it always has; a POINT is a 6-pixel cross.
        PrimitiveCase{"ZeroLengthLine",
                      [](DrawingModel& m) { m.ModelLines.push_back(Line(10, 5, 10, 5)); },
                      {"MoveTo 110 45", "LineTo 110 45"}},
        PrimitiveCase{"PointMark",
                      [](DrawingModel& m) {
                          m.ModelLines.push_back(Shaped(Line(10, 5, 10, 5), TLineShape::Point));
                      },
                      {"MoveTo 107 45", "LineTo 113 45", "MoveTo 110 48", "LineTo 110 42"}},
        // Past the view's far corner (hypot(100, 50) + 1 pixel) both ways, or
        // one way from the base.
        PrimitiveCase{"InfiniteLineCrossesTheView",
                      [](DrawingModel& m) {
                          m.ModelLines.push_back(Shaped(Line(0, 0, 1, 0), TLineShape::Infinite));
                      },
                      {"MoveTo -13 50", "LineTo 213 50"}},
        PrimitiveCase{"RayGoesOneWay",
                      [](DrawingModel& m) {
                          m.ModelLines.push_back(Shaped(Line(0, 0, 0, 1), TLineShape::Ray));
                      },
                      {"MoveTo 100 50", "LineTo 100 -63"}},
        // The box and twice the radial point at angle 0: a whole circle.
        PrimitiveCase{"CircleIsTheWholeEllipse",
                      [](DrawingModel& m) { m.ModelCircles.push_back(Circle(0, 0, 10)); },
                      {"Arc 90 40 110 60 110 50 110 50"}},
        PrimitiveCase{"QuarterArc",
                      [](DrawingModel& m) { m.ModelArcs.push_back(Arc(0, 0, 10, 0, 90)); },
                      {"Arc 90 40 110 60 110 50 100 40"}},
        // Stored 350..10 is drawn as the 20 degree arc through 0.
        PrimitiveCase{"ArcThroughZero",
                      [](DrawingModel& m) { m.ModelArcs.push_back(Arc(0, 0, 10, 350, 10)); },
                      {"Arc 90 40 110 60 110 52 110 48"}},
        PrimitiveCase{"ArcEndAlreadyRaised",
                      [](DrawingModel& m) { m.ModelArcs.push_back(Arc(0, 0, 10, 350, 370)); },
                      {"Arc 90 40 110 60 110 52 110 48"}},
        // One degree or less: the chord.
        PrimitiveCase{"HalfDegreeArcIsItsChord",
                      [](DrawingModel& m) { m.ModelArcs.push_back(Arc(0, 0, 90, 0, 0.5)); },
                      {"MoveTo 190 50", "LineTo 190 49"}},
        PrimitiveCase{"OneAndAHalfDegreeArcIsAnArc",
                      [](DrawingModel& m) { m.ModelArcs.push_back(Arc(0, 0, 90, 0, 1.5)); },
                      {"Arc 10 -40 190 140 190 50 190 48"}},
        PrimitiveCase{"CircleUnderHalfAPixelIsOnePixel",
                      [](DrawingModel& m) { m.ModelCircles.push_back(Circle(3, 4, 0.4)); },
                      {"SetPixel 103 46 255"}},
        PrimitiveCase{"CircleOverHalfAPixelIsARing",
                      [](DrawingModel& m) { m.ModelCircles.push_back(Circle(0, 0, 0.6)); },
                      {"Arc 99 49 101 51 101 50 101 50"}},
        // A turn from 0 or from 90 degrees, or more than a turn: the whole
        // circle. Equal angles have no sweep: the (empty) chord.
        PrimitiveCase{"FullTurnArcIsTheWholeCircle",
                      [](DrawingModel& m) { m.ModelArcs.push_back(Arc(0, 0, 10, 0, 360)); },
                      {"Arc 90 40 110 60 110 50 110 50"}},
        PrimitiveCase{"TurnFromNinetyDegreesIsTheWholeCircle",
                      [](DrawingModel& m) { m.ModelArcs.push_back(Arc(0, 0, 10, 90, 450)); },
                      {"Arc 90 40 110 60 100 40 100 40"}},
        PrimitiveCase{"TurnAndAHalfIsTheWholeCircle",
                      [](DrawingModel& m) { m.ModelArcs.push_back(Arc(0, 0, 10, 0, 540)); },
                      {"Arc 90 40 110 60 110 50 110 50"}},
        PrimitiveCase{"EqualAnglesAreTheChord",
                      [](DrawingModel& m) { m.ModelArcs.push_back(Arc(0, 0, 10, 90, 90)); },
                      {"MoveTo 100 40", "LineTo 100 40"}},
        // 350 degrees whose ends meet in one pixel: a ring, not a dot.
        PrimitiveCase{"MostOfATurnWithinOnePixelIsARing",
                      [](DrawingModel& m) { m.ModelArcs.push_back(Arc(0, 0, 1, 0, 350)); },
                      {"Arc 99 49 101 51 101 50 101 50"}},
        // Both ends in one pixel but a real sweep: a dot at the centre.
        PrimitiveCase{"ShortArcWithinOnePixelIsADot",
                      [](DrawingModel& m) { m.ModelArcs.push_back(Arc(1, 1, 2, 0, 5)); },
                      {"SetPixel 101 49 255"}},
        PrimitiveCase{
            "TablesInOrderLinesCirclesArcs",
            [](DrawingModel& m) {
                m.ModelArcs.push_back(Arc(0, 0, 0.1, 0, 90));
                m.ModelCircles.push_back(Circle(1, 0, 0.1));
                m.ModelLines.push_back(Line(0, 0, 1, 1));
            },
            {"MoveTo 100 50", "LineTo 101 49", "SetPixel 101 50 255", "SetPixel 100 50 255"}}),
    [](const auto& info) { return info.param.name; });

TEST(DrawModel, ChangesThePenOnlyWhenItDiffers) {
    DrawingModel model;
    model.ModelLines = {Line(0, 0, 1, 1), Line(0, 0, 2, 2), Line(0, 0, 3, 3), Line(0, 0, 4, 4)};
    model.ModelLines[2].PenStyle = TPenStyle::Dash;
    model.ModelLines[3].PenStyle = TPenStyle::Dash;
    model.ModelLines[3].PenColor = 0x00FF00;
    model.ModelCircles = {Circle(0, 0, 5)};
    model.ModelCircles[0].PenColor = 0x00FF00;
    model.ModelCircles[0].PenStyle = TPenStyle::Dash;
    RecordingCanvas canvas;
    canvas.SetPenWidth(2);
    canvas.Clear();
    DrawModel(model, {canvas, kW, kH, {}, kW, kH, 1}, kBackgroundColour);
    EXPECT_THAT(canvas.Log({"PenWidth", "PenColor", "PenStyle", "PenMode"}),
                ElementsAre("PenWidth 1", "PenColor 255", "PenStyle 1", "PenColor 65280"));
}

TEST(DrawModel, PenColourOfTheBackgroundIsDrawnInItsOpposite) {
    DrawingModel model;
    model.ModelLines = {Line(0, 0, 1, 1)};
    model.ModelLines[0].PenColor = 0;
    RecordingCanvas canvas;
    DrawModel(model, {canvas, kW, kH, {}, kW, kH, 1}, kBackgroundColour);
    EXPECT_THAT(canvas.Log({"PenColor"}), ElementsAre("PenColor 16777215"));
}

TEST(DrawModel, EmptyViewOrZeroDisplayScaleDrawsNothing) {
    DrawingModel model;
    model.ModelLines = {Line(0, 0, 1, 1)};
    model.ModelTexts = {Text(0, 0, "A")};
    EXPECT_THAT(ModelOps(model, 0, 0), IsEmpty());
    EXPECT_THAT(ModelOps(model, kW, kH, 0), IsEmpty());
    EXPECT_THAT(ModelOps(model, 0, kH), Not(IsEmpty())) << "only both zero is empty";
}

TEST(DrawModel, LooksLayersUpInTheModelsTable) {
    DrawingModel model;
    model.LayerTable.resize(2);
    model.LayerTable[1].visible = false;
    model.ModelLines = {Line(0, 0, 1, 1), Line(0, 0, 2, 2), Line(0, 0, 3, 3), Line(0, 0, 4, 4)};
    model.ModelLines[0].layindex = 0;
    model.ModelLines[1].layindex = 1;
    model.ModelLines[2].layindex = -1;  // no layer: shown
    model.ModelLines[3].layindex = 7;   // past the table: shown
    EXPECT_THAT(ModelOps(model), ElementsAre("MoveTo 100 50", "LineTo 101 49", "MoveTo 100 50",
                                             "LineTo 103 47", "MoveTo 100 50", "LineTo 104 46"));
}

// ---- Row filters of the two renderers ------------------------------------

struct FilterCase {
    std::string name;
    std::function<void(DrawingModel&)> fill;  // one row
    bool drawnByModel;
    bool drawnCompared;
};

class RowFilters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(RowFilters, SkipTheRightRows) {
    const FilterCase& c = GetParam();
    DrawingModel model;
    c.fill(model);
    EXPECT_EQ(!ModelOps(model).empty(), c.drawnByModel) << "DrawModel";

    CompareSlots slots;
    slots.Drawing2.Lines.assign(model.ModelLines.begin(), model.ModelLines.end());
    slots.Drawing2.Circles.assign(model.ModelCircles.begin(), model.ModelCircles.end());
    slots.Drawing2.Arcs.assign(model.ModelArcs.begin(), model.ModelArcs.end());
    slots.Drawing2.Texts.assign(model.ModelTexts.begin(), model.ModelTexts.end());
    EXPECT_EQ(!DrawOps(DrawSlot(slots, 2)).empty(), c.drawnCompared) << "DrawCompared";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowFilters,
    ::testing::Values(FilterCase{"PlainLine",
                                 [](DrawingModel& m) { m.ModelLines = {Line(0, 0, 5, 5)}; }, true,
                                 true},
                      FilterCase{"InvisibleLineOnlyCompared",
                                 [](DrawingModel& m) {
                                     m.ModelLines = {Line(0, 0, 5, 5)};
                                     m.ModelLines[0].code60 = 1;
                                 },
                                 false, true},
                      FilterCase{"PaperSpaceLine",
                                 [](DrawingModel& m) {
                                     m.ModelLines = {Line(0, 0, 5, 5)};
                                     m.ModelLines[0].code67 = 1;
                                 },
                                 false, false},
                      FilterCase{"InvisibleCircleOnlyCompared",
                                 [](DrawingModel& m) {
                                     m.ModelCircles = {Circle(0, 0, 5)};
                                     m.ModelCircles[0].code60 = 1;
                                 },
                                 false, true},
                      FilterCase{"PaperSpaceArc",
                                 [](DrawingModel& m) {
                                     m.ModelArcs = {Arc(0, 0, 5, 0, 90)};
                                     m.ModelArcs[0].code67 = 1;
                                 },
                                 false, false},
                      FilterCase{"PlainText",
                                 [](DrawingModel& m) { m.ModelTexts = {Text(0, 0, "A")}; }, true,
                                 true},
                      // A text on a layer that is off: only the freshly loaded model shows it.
                      FilterCase{"TextOfALayerThatIsOff",
                                 [](DrawingModel& m) {
                                     m.ModelTexts = {Text(0, 0, "A")};
                                     m.ModelTexts[0].color = -7;
                                 },
                                 true, false},
                      FilterCase{"InvisibleTextOnlyCompared",
                                 [](DrawingModel& m) {
                                     m.ModelTexts = {Text(0, 0, "A")};
                                     m.ModelTexts[0].code60 = 1;
                                 },
                                 false, true},
                      FilterCase{"HiddenAttribute",
                                 [](DrawingModel& m) {
                                     m.ModelTexts = {Text(0, 0, "A")};
                                     m.ModelTexts[0].code70 = 1;
                                 },
                                 false, false},
                      FilterCase{"PaperSpaceText",
                                 [](DrawingModel& m) {
                                     m.ModelTexts = {Text(0, 0, "A")};
                                     m.ModelTexts[0].code67 = 1;
                                 },
                                 false, false}),
    [](const auto& info) { return info.param.name; });

// ---- DrawCompared: colours, layers, culling, thinning --------------------

TEST(DrawCompared, ComparisonColours) {
    CompareSlots slots;
    for (DrawingSlot* d : {&slots.Drawing1, &slots.Drawing2}) {
        d->Lines = {Line(0, 0, 5, 5), Line(0, 0, 6, 6)};
        d->Lines[1].checked = true;
        d->Lines[0].PenColor = 0x123456;  // the row's own colour is not used
    }
    EXPECT_THAT(DrawSlot(slots, 1).Log({"PenColor"}),
                ElementsAre("PenColor 255", "PenColor 8421504"));
    EXPECT_THAT(DrawSlot(slots, 2).Log({"PenColor"}),
                ElementsAre("PenColor 65535", "PenColor 8421504"));
}

// A ray whose base lies far outside the view still crosses it; its unit
// segment alone would be culled.
TEST(DrawCompared, RayFromOutsideTheViewIsDrawnAcrossIt) {
    CompareSlots slots;
    slots.Drawing1.Lines = {Shaped(Line(-500, 0, -499, 0), TLineShape::Ray),
                            Line(-500, 0, -499, 0)};
    EXPECT_THAT(DrawOps(DrawSlot(slots, 1)), ElementsAre("MoveTo -400 50", "LineTo 203 50"));
}

TEST(DrawCompared, EachSlotUsesItsOwnLayerTable) {
    CompareSlots slots;
    slots.Drawing1.Layers.resize(4);
    slots.Drawing2.Layers.resize(4);
    slots.Drawing1.Lines = {Line(0, 0, 5, 5)};
    slots.Drawing1.Lines[0].layindex = 3;
    slots.Drawing2.Lines = slots.Drawing1.Lines;

    // Drawing 2's layer 3 is off; drawing 1's layer 3 is a different layer.
    slots.Drawing2.Layers[3].visible = false;
    EXPECT_THAT(DrawOps(DrawSlot(slots, 1)), Not(IsEmpty()));
    EXPECT_THAT(DrawOps(DrawSlot(slots, 2)), IsEmpty());

    slots.Drawing1.Layers[3].visible = false;
    slots.Drawing2.Layers[3].visible = true;
    EXPECT_THAT(DrawOps(DrawSlot(slots, 1)), IsEmpty());
    EXPECT_THAT(DrawOps(DrawSlot(slots, 2)), Not(IsEmpty()));
}

TEST(DrawCompared, SubstitutesTheDiameterSignPerView) {
    CompareSlots slots;
    slots.Drawing1.Texts = {Text(0, 0, "%%c30")};
    slots.Drawing2.Texts = slots.Drawing1.Texts;
    const auto textOf = [](const RecordingCanvas& c) { return c.Log({"TextOut"}).at(0); };
    EXPECT_THAT(textOf(DrawSlot(slots, 1)), ::testing::EndsWith(" φ30"));
    EXPECT_THAT(textOf(DrawSlot(slots, 2)), ::testing::EndsWith(" Φ30"));
}

struct CullCase {
    std::string name;
    std::function<void(DrawingSlot&)> fill;  // one row
    bool drawn;
};

class Culling : public ::testing::TestWithParam<CullCase> {};

TEST_P(Culling, DrawsOnlyWhatCanShow) {
    CompareSlots slots;
    GetParam().fill(slots.Drawing1);
    EXPECT_EQ(!DrawOps(DrawSlot(slots, 1)).empty(), GetParam().drawn) << "culling on";
    EXPECT_FALSE(DrawOps(DrawSlot(slots, 1, {.noCulling = true})).empty()) << "culling off";
}

// The view rectangle is (-100, -50)-(100, 50).
INSTANTIATE_TEST_SUITE_P(
    Cases, Culling,
    ::testing::Values(
        CullCase{"LineInside", [](DrawingSlot& d) { d.Lines = {Line(-5, -5, 5, 5)}; }, true},
        CullCase{"LineOnTheEdge", [](DrawingSlot& d) { d.Lines = {Line(100, 50, 100, 40)}; }, true},
        CullCase{"LineThroughWithBothEndsOut",
                 [](DrawingSlot& d) { d.Lines = {Line(-150, 0, 150, 0)}; }, true},
        CullCase{"LineFromInsideToOutside", [](DrawingSlot& d) { d.Lines = {Line(0, 0, 0, 500)}; },
                 true},
        CullCase{"LineAbove", [](DrawingSlot& d) { d.Lines = {Line(-150, 60, 150, 60)}; }, false},
        CullCase{"LinePastACorner", [](DrawingSlot& d) { d.Lines = {Line(90, 70, 120, 40)}; },
                 false},
        CullCase{"CircleCentreInside", [](DrawingSlot& d) { d.Circles = {Circle(99, 0, 500)}; },
                 true},
        // The box's left and right sides cross the view's top side.
        CullCase{"CircleJustAboveReachingIn",
                 [](DrawingSlot& d) { d.Circles = {Circle(0, 60, 20)}; }, true},
        CullCase{"CircleEnclosingTheView",
                 [](DrawingSlot& d) { d.Circles = {Circle(300, 0, 1000)}; }, false},
        CullCase{"CircleFarAway", [](DrawingSlot& d) { d.Circles = {Circle(0, 300, 20)}; }, false},
        // Zoomed in on big curves: the box encloses the view, the curve
        // passes through it (the rim of a circle of radius 1000 at 45
        // degrees; the middle of a long arc; a whole-turn arc).
        CullCase{"CircleRimThroughTheView",
                 [](DrawingSlot& d) { d.Circles = {Circle(-707.1, -707.1, 1000)}; }, true},
        CullCase{"CircleRimRightOfTheView",
                 [](DrawingSlot& d) { d.Circles = {Circle(300, 0, 350)}; }, true},
        CullCase{"LongArcThroughTheView",
                 [](DrawingSlot& d) { d.Arcs = {Arc(-707.1, -707.1, 1000, 10, 80)}; }, true},
        CullCase{"WholeTurnArcThroughTheView",
                 [](DrawingSlot& d) { d.Arcs = {Arc(-707.1, -707.1, 1000, 90, 450)}; }, true},
        // Round the view the other way: the arc leaves out 38..52 degrees,
        // where its circle passes the view.
        CullCase{"ArcWhoseGapHoldsTheView",
                 [](DrawingSlot& d) { d.Arcs = {Arc(-707.1, -707.1, 1000, 52, 38)}; }, false},
        // A 1 degree arc is drawn as its chord: here the chord runs through
        // the view and the arc 150 units beyond it, the box all round.
        CullCase{
            "ChordOfABigArcThroughTheView",
            [](DrawingSlot& d) { d.Arcs = {Arc(-2785893.47, -2785893.47, 3.94e6, 44.5, 45.5)}; },
            true},
        CullCase{"ArcStartPointInside", [](DrawingSlot& d) { d.Arcs = {Arc(0, -60, 20, 80, 100)}; },
                 true},
        CullCase{"ArcEndPointInside", [](DrawingSlot& d) { d.Arcs = {Arc(0, -60, 20, 10, 80)}; },
                 true},
        // 200..340 passes 270 degrees: its box reaches down to y = 20.
        CullCase{"ArcBoxReachesIn", [](DrawingSlot& d) { d.Arcs = {Arc(0, 120, 100, 200, 340)}; },
                 true},
        CullCase{"ArcBoxStaysAbove", [](DrawingSlot& d) { d.Arcs = {Arc(0, 120, 100, 30, 150)}; },
                 false},
        CullCase{"TextAtAnInsidePoint", [](DrawingSlot& d) { d.Texts = {Text(90, 40, "A")}; },
                 true},
        // Inserted left of the view; its box (about 17 units) reaches in.
        CullCase{"TextReachingIn", [](DrawingSlot& d) { d.Texts = {Text(-105, 0, "AB")}; }, true},
        CullCase{"TextFarAway", [](DrawingSlot& d) { d.Texts = {Text(500, 0, "AB")}; }, false},
        // Zoomed in on big letters: the text's box holds the whole view.
        CullCase{"BigTextAroundTheView",
                 [](DrawingSlot& d) {
                     d.Texts = {Text(-500, -100, "AB")};
                     d.Texts[0].code40 = 400;
                 },
                 true}),
    [](const auto& info) { return info.param.name; });

TEST(DrawCompared, ThinningDrawsEveryFifthRowAndNoText) {
    CompareSlots slots;
    for (int i = 0; i < 12; ++i) {
        slots.Drawing1.Lines.push_back(Line(0, 0, i, 0));
        slots.Drawing1.Circles.push_back(Circle(i, 0, 0.1));
        slots.Drawing1.Arcs.push_back(Arc(0, i, 0.1, 0, 90));
    }
    slots.Drawing1.Texts = {Text(0, 0, "A")};
    EXPECT_THAT(DrawOps(DrawSlot(slots, 1, {.thinning = true})),
                ElementsAre("MoveTo 100 50", "LineTo 100 50", "MoveTo 100 50", "LineTo 105 50",
                            "MoveTo 100 50", "LineTo 110 50", "SetPixel 100 50 255",
                            "SetPixel 105 50 255", "SetPixel 110 50 255", "SetPixel 100 50 255",
                            "SetPixel 100 45 255", "SetPixel 100 40 255"));
}

TEST(DrawCompared, UnknownSlotDrawsNothing) {
    CompareSlots slots;
    slots.Drawing1.Lines = {Line(0, 0, 5, 5)};
    EXPECT_THAT(DrawSlot(slots, 3).calls, IsEmpty());
}

// ---- FillCanvas and far-out geometry -------------------------------------

TEST(FillCanvas, ClearsWithPenAndBrushThenWhitePen) {
    RecordingCanvas canvas;
    canvas.SetPenMode(TPenMode::Xor);
    canvas.SetBrushStyle(TBrushStyle::Clear);
    canvas.SetPenStyle(TPenStyle::DashDot);  // left by the last row drawn
    canvas.Clear();
    FillCanvas(canvas, 321, 250, 0);
    EXPECT_THAT(canvas.Log(), ElementsAre("BrushStyle 0", "BrushColor 0", "PenMode 0", "PenStyle 0",
                                          "Rectangle 0 0 321 250", "PenColor 16777215"));
}

TEST(DrawLine, FarEndsKeepTheLinesDirection) {
    RecordingCanvas canvas;
    // At 1e-9 units per pixel the ends lie 1e9 pixels out: clipped, not bent.
    DrawLine(canvas, kCentrePixel, {-1, -1, 0}, {1, 1, 0}, {TPenStyle::Solid, 1, 255}, 1e-9);
    const int far = 1 << 24;
    EXPECT_THAT(
        DrawOps(canvas),
        ElementsAre("MoveTo " + std::to_string(100 - far) + " " + std::to_string(50 + far),
                    "LineTo " + std::to_string(100 + far) + " " + std::to_string(50 - far)));
}

TEST(DrawArc, HugeCircleIsDrawnWhereItPassesTheImage) {
    RecordingCanvas canvas;
    // Radius 1e8 pixels, its top touching the image centre.
    DrawArc(canvas, kCentrePixel, {{0, -1, 0}, 1}, {TPenStyle::Solid, 1, 255}, 1e-8);
    const std::vector<CanvasCall>& calls = canvas.calls;
    ASSERT_FALSE(DrawOps(canvas).empty());
    int minX = kW, maxX = 0;
    for (const CanvasCall& c : calls) {
        if (c.op != "MoveTo" && c.op != "LineTo") continue;
        EXPECT_NEAR(c.args[1], 50, 1);
        minX = std::min<int>(minX, c.args[0]);
        maxX = std::max<int>(maxX, c.args[0]);
    }
    EXPECT_LE(minX, 0);
    EXPECT_GE(maxX, kW - 1);
}

}  // namespace
}  // namespace selvane

namespace selvane {
namespace {

// The radial pixels are computed with one argument reduction; they must be
// the very pixels PolarPoint gives.
TEST(DrawArc, RadialPixelsAreThoseOfPolarPoint) {
    const double s = 0.37;
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>(seed >> 8) / (1u << 24);
    };
    int arcs = 0;
    for (int i = 0; i < 5000; ++i) {
        const TAcadPoint c{next() * 200 - 100, next() * 200 - 100, 0};
        const double r = 1 + next() * 80;
        const double start = next() * 2 * kPi;
        const double end = next() * 8 * kPi - 2 * kPi;
        RecordingCanvas canvas;
        DrawArc(canvas, kCentrePixel, {c, r, start, end}, {TPenStyle::Solid, 1, 255}, s);
        for (const CanvasCall& call : canvas.calls) {
            if (call.op != "Arc") continue;
            ++arcs;
            const TPixel S = WorldToPixel(PolarPoint(c, start, r), kCentrePixel, s);
            // A turn or more is drawn whole: both radials through S.
            const double sweep = end < start ? end + 2 * kPi - start : end - start;
            const TPixel E =
                sweep >= 2 * kPi ? S : WorldToPixel(PolarPoint(c, end, r), kCentrePixel, s);
            EXPECT_EQ(call.args[4], S.X);
            EXPECT_EQ(call.args[5], S.Y);
            EXPECT_EQ(call.args[6], E.X);
            EXPECT_EQ(call.args[7], E.Y);
        }
    }
    EXPECT_GT(arcs, 4000);
}

}  // namespace
}  // namespace selvane

namespace selvane {
namespace {

// The visibility tests as written out plainly: reference point(s) inside, or
// a side of the view crossing a side of the row's box. The renderer's own
// tests reject far rows early; they must agree with these on every row.
bool In(const TAcadPoint& p, const TAcadPoint& min, const TAcadPoint& max) {
    return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
}

bool Crosses(const TAcadPoint& min, const TAcadPoint& max, const TBox& box) {
    const TAcadPoint v[5] = {min, {min.x, max.y, 0}, max, {max.x, min.y, 0}, min};
    const TAcadPoint b[5] = {
        box.min, {box.min.x, box.max.y, 0}, box.max, {box.max.x, box.min.y, 0}, box.min};
    TAcadPoint p;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (IntersectLines(v[i], v[i + 1], b[j], b[j + 1], true, p)) return true;
        }
    }
    return false;
}

// Whether the box holds the whole closed rectangle min-max.
bool Holds(const TBox& box, const TAcadPoint& min, const TAcadPoint& max) {
    return box.min.x <= min.x && box.min.y <= min.y && box.max.x >= max.x && box.max.y >= max.y;
}

// Whether the arc of the circle (c, r) from `start` over `sweep` radians
// (2 pi: the circle) meets the closed rectangle: its start point inside, or
// a crossing with a side at an angle within the sweep.
bool CurveMeets(const TAcadPoint& c, long double r, long double start, long double sweep,
                const TAcadPoint& min, const TAcadPoint& max) {
    const TAcadPoint first{c.x + r * std::cos(start), c.y + r * std::sin(start), 0};
    if (In(first, min, max)) return true;
    auto within = [&](long double x, long double y) {
        long double ahead = std::fmod(std::atan2(y - c.y, x - c.x) - start, 2 * kPiL);
        if (ahead < 0) ahead += 2 * kPiL;
        return ahead <= sweep;
    };
    for (long double X : {min.x, max.x}) {
        const long double dx = X - c.x;
        if (std::fabs(dx) > r) continue;
        const long double dy = std::sqrt(r * r - dx * dx);
        for (long double y : {c.y - dy, c.y + dy}) {
            if (min.y <= y && y <= max.y && within(X, y)) return true;
        }
    }
    for (long double Y : {min.y, max.y}) {
        const long double dy = Y - c.y;
        if (std::fabs(dy) > r) continue;
        const long double dx = std::sqrt(r * r - dy * dy);
        for (long double x : {c.x - dx, c.x + dx}) {
            if (min.x <= x && x <= max.x && within(x, Y)) return true;
        }
    }
    return false;
}

TEST(Culling, AgreesWithThePlainTestsOnRandomRows) {
    const TAcadPoint min{-100, -50, 0}, max{100, 50, 0};
    unsigned seed = 777;
    auto next = [&seed](double lo, double hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * (seed >> 8) / double(1u << 24);
    };
    int shown = 0, hidden = 0;
    for (int i = 0; i < 20000; ++i) {
        const TAcadPoint a{next(-400, 400), next(-300, 300), 0};
        const TAcadPoint b{next(-400, 400), next(-300, 300), 0};
        const double r = next(0, 300);
        TAcadLineBlk line;
        line.st = a;
        line.ed = b;
        TCircleBlk circle;
        circle.center = a;
        circle.hankei = r;
        TArcBlk arc;
        arc.center = a;
        arc.hankei = r;
        arc.st = next(0, 360);
        arc.ed = next(0, 360);
        TTextBlk text;
        text.pt10 = a;
        text.pt11 = b;
        text.code40 = next(0, 40);
        text.code41 = next(-2, 2);
        text.code44 = 1;
        text.code50 = next(0, 360);
        text.code72 = static_cast<int16>(i % 6);
        text.code73 = static_cast<int16>(i % 4);
        text.code71 = static_cast<int16>(i % 10);
        text.mtflag = i % 7 == 0;
        text.str = i % 3 == 0 ? "図面 AB\\Pline" : "abc";

        const TAcadPoint tl{min.x, max.y, 0}, br{max.x, min.y, 0};
        TAcadPoint p;
        const bool lineRef =
            (In(a, min, max) && In(b, min, max)) || IntersectLines(a, b, min, tl, true, p) ||
            IntersectLines(a, b, min, br, true, p) || IntersectLines(a, b, max, tl, true, p) ||
            IntersectLines(a, b, max, br, true, p);
        EXPECT_EQ(LineInView(line, min, max), lineRef) << i;
        // A box round the whole view says nothing: the curve decides.
        const TBox circleBox = CircleBox(a, r);
        EXPECT_EQ(CircleInView(circle, min, max),
                  In(a, min, max) || Crosses(min, max, circleBox) ||
                      (Holds(circleBox, min, max) && CurveMeets(a, r, 0, 2 * kPi, min, max)))
            << i;
        const double s0 = static_cast<double>(arc.st * kDegToRad);
        const double e0 = static_cast<double>(arc.ed * kDegToRad);
        const TBox arcBox = ArcBox(a, r, s0, e0);
        const bool chord = std::fabs(DrawnArcEnd(arc) - arc.st) <= 1;
        if (!chord && !Holds(arcBox, min, max)) {
            EXPECT_EQ(ArcInView(arc, min, max),
                      In(a, min, max) || In(PolarPoint(a, s0, r), min, max) ||
                          In(PolarPoint(a, e0, r), min, max) || Crosses(min, max, arcBox))
                << i;
        }
        // The text's box meets the view: through a side, inside it or round it.
        const TBox textBox = TextBox(text);
        const bool textRef = In(a, min, max) || (textBox.min.x <= max.x && textBox.max.x >= min.x &&
                                                 textBox.min.y <= max.y && textBox.max.y >= min.y);
        EXPECT_EQ(TextInView(text, min, max), textRef) << i;
        (textRef ? shown : hidden)++;
    }
    EXPECT_GT(shown, 1000);
    EXPECT_GT(hidden, 1000);
}

// Zoomed in on big circles and arcs: views 1 to 64 units wide on or near a
// curve of radius 1000 to 1e6, far from its centre. What passes through the
// view must be drawn; what clearly misses it must not.
TEST(Culling, ZoomedInOnBigCurvesDrawsWhatPassesTheView) {
    unsigned seed = 4242;
    auto next = [&seed](double lo, double hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * (seed >> 8) / double(1u << 24);
    };
    int circlesShown = 0, circlesHidden = 0, arcsShown = 0, arcsHidden = 0, boxesRound = 0;
    for (int i = 0; i < 20000; ++i) {
        const long double r = std::pow(10.0, next(3, 6));
        const TAcadPoint c{next(-1e6, 1e6), next(-1e6, 1e6), 0};
        const long double w = next(1, 64);
        const long double h = w * next(0.5, 1);
        const long double at = next(0, 2 * kPi);
        const long double vx = c.x + r * std::cos(at) + next(-2, 2) * w;
        const long double vy = c.y + r * std::sin(at) + next(-2, 2) * h;
        const TAcadPoint min{vx - w / 2, vy - h / 2, 0}, max{vx + w / 2, vy + h / 2, 0};
        // Rounding decides nothing: the answer must hold for the view a
        // little smaller and a little larger (beyond the culling's margin
        // for rounding, a billionth of the coordinates).
        const long double e = 1e-8L * (std::fabs(vx) + std::fabs(vy)) + 1e-6L * w;
        const TAcadPoint inMin{min.x + e, min.y + e, 0}, inMax{max.x - e, max.y - e, 0};
        const TAcadPoint outMin{min.x - e, min.y - e, 0}, outMax{max.x + e, max.y + e, 0};

        TCircleBlk circle;
        circle.center = c;
        circle.hankei = static_cast<double>(r);
        // A side of the box across the view draws the row, as before.
        const bool circleRound = Holds(CircleBox(c, circle.hankei), min, max);
        boxesRound += circleRound;
        const bool circleIn = CurveMeets(c, circle.hankei, 0, 2 * kPiL, inMin, inMax);
        const bool circleOut = !CurveMeets(c, circle.hankei, 0, 2 * kPiL, outMin, outMax);
        if (circleIn) {
            EXPECT_TRUE(CircleInView(circle, min, max)) << i;
            ++circlesShown;
        } else if (circleOut && circleRound) {
            EXPECT_FALSE(CircleInView(circle, min, max)) << i;
            ++circlesHidden;
        }

        TArcBlk arc;
        arc.center = c;
        arc.hankei = circle.hankei;
        arc.st = next(0, 360);
        // Every eighth a whole turn, from any angle.
        arc.ed = i % 8 == 0 ? arc.st + 360 : next(0, 360);
        const double sweepDeg = DrawnArcEnd(arc) - arc.st;
        if (sweepDeg <= 1) continue;  // drawn as its chord
        const long double start = arc.st * kDegToRad;
        const long double sweep = sweepDeg * kDegToRad;
        const bool arcRound =
            Holds(sweepDeg >= 360 ? CircleBox(c, arc.hankei)
                                  : ArcBox(c, arc.hankei, static_cast<double>(start),
                                           static_cast<double>(arc.ed * kDegToRad)),
                  min, max);
        if (CurveMeets(c, arc.hankei, start, sweep, inMin, inMax)) {
            EXPECT_TRUE(ArcInView(arc, min, max)) << i;
            ++arcsShown;
        } else if (circleOut && arcRound) {
            EXPECT_FALSE(ArcInView(arc, min, max)) << i;
            ++arcsHidden;
        }
    }
    // The generator's mix, so that every branch above is exercised.
    EXPECT_EQ(boxesRound, 18873);
    EXPECT_EQ(circlesShown, 7039);
    EXPECT_EQ(circlesHidden, 12121);
    EXPECT_EQ(arcsShown, 3924);
    EXPECT_EQ(arcsHidden, 7316);
}

// ---- DrawOverlay: both slots in one view, or one of them while blinking ----

struct OverlayCase {
    std::string name;
    OverlayLayers layers;
    std::vector<std::string> pens;  // pen colours in drawing order
};

class Overlay : public ::testing::TestWithParam<OverlayCase> {};

TEST_P(Overlay, ColoursEachDrawingsOwnRows) {
    CompareSlots slots;
    for (DrawingSlot* d : {&slots.Drawing1, &slots.Drawing2}) {
        d->Lines = {Line(0, 0, 5, 5), Line(0, 0, 6, 6)};
        d->Lines[1].checked = true;  // matched
    }
    RecordingCanvas canvas;
    DrawOverlay(slots, {canvas, kW, kH, {}, kW, kH, 1}, GetParam().layers, true, kBackgroundColour);
    EXPECT_EQ(canvas.Log({"PenColor"}), GetParam().pens);
    EXPECT_EQ(DrawOps(canvas).size(), GetParam().pens.size() * 2);  // a MoveTo and LineTo each
}

INSTANTIATE_TEST_SUITE_P(
    DrawOverlay, Overlay,
    ::testing::Values(
        // red 0x0000FF, grey 0x808080, cyan 0xFFFF00 (as 0x00BBGGRR)
        OverlayCase{"Both",
                    OverlayLayers::Both,
                    {"PenColor 255", "PenColor 8421504", "PenColor 16776960", "PenColor 8421504"}},
        OverlayCase{"Drawing1", OverlayLayers::Drawing1, {"PenColor 255", "PenColor 8421504"}},
        OverlayCase{
            "Drawing2", OverlayLayers::Drawing2, {"PenColor 16776960", "PenColor 8421504"}}),
    [](const auto& info) { return info.param.name; });

// Each moved pair gets one thin solid magenta line from drawing 1's place to
// drawing 2's, over the rows, in every blink turn; none before a comparison.
struct ConnectorCase {
    std::string name;
    OverlayLayers layers;
    bool compared;
    std::vector<std::string> last;  // the calls after the rows
};

class Connectors : public ::testing::TestWithParam<ConnectorCase> {};

TEST_P(Connectors, JoinEachMovedPairOverTheRows) {
    CompareSlots slots;
    slots.Drawing1.Lines = {Line(0, 0, 5, 0)};
    slots.Drawing2.Lines = {Line(30, 20, 35, 20)};
    const std::vector<Connector> moved = {{{0, 0, 0}, {30, 20, 0}}, {{-10, 5, 0}, {-40, -5, 0}}};
    RecordingCanvas canvas;
    DrawOverlay(slots, {canvas, kW, kH, {}, kW, kH, 1}, GetParam().layers, GetParam().compared,
                kBackgroundColour, moved);
    const std::vector<std::string> log =
        canvas.Log({"PenColor", "PenWidth", "PenStyle", "MoveTo", "LineTo"});
    const std::vector<std::string>& last = GetParam().last;
    ASSERT_GE(log.size(), last.size());
    EXPECT_EQ(
        std::vector<std::string>(log.end() - static_cast<std::ptrdiff_t>(last.size()), log.end()),
        last);
    // Magenta (0xFF00FF) only where a connector is drawn.
    const auto magenta = std::count(log.begin(), log.end(), "PenColor 16711935");
    EXPECT_EQ(magenta, GetParam().compared ? 1 : 0);
}

// One view unit per pixel around the centre pixel (100, 50); y points down.
const std::vector<std::string> kConnectorCalls = {"PenColor 16711935", "MoveTo 100 50",
                                                  "LineTo 130 30", "MoveTo 90 45", "LineTo 60 55"};

INSTANTIATE_TEST_SUITE_P(
    DrawOverlay, Connectors,
    ::testing::Values(ConnectorCase{"Both", OverlayLayers::Both, true, kConnectorCalls},
                      ConnectorCase{"Drawing1", OverlayLayers::Drawing1, true, kConnectorCalls},
                      ConnectorCase{"Drawing2", OverlayLayers::Drawing2, true, kConnectorCalls},
                      // Ends with drawing 2's own line, in the pen drawing 1's had.
                      ConnectorCase{"NotCompared",
                                    OverlayLayers::Both,
                                    false,
                                    {"LineTo 105 50", "MoveTo 130 30", "LineTo 135 30"}}),
    [](const auto& info) { return info.param.name; });

TEST(DrawOverlay, BeforeAComparisonEachRowKeepsItsOwnColour) {
    CompareSlots slots;
    slots.Drawing1.Lines = {Line(0, 0, 5, 5)};
    slots.Drawing2.Lines = {Line(1, 1, 5, 5)};
    slots.Drawing2.Lines[0].PenColor = 0x00FF00;
    RecordingCanvas canvas;
    DrawOverlay(slots, {canvas, kW, kH, {}, kW, kH, 1}, OverlayLayers::Both, false,
                kBackgroundColour);
    EXPECT_THAT(canvas.Log({"PenColor"}), ElementsAre("PenColor 255", "PenColor 65280"));
}

// ---- The highlight of the difference shown --------------------------------

// Pens of the passes over the shown row, as "width colour", one per change.
std::vector<std::string> Passes(const RecordingCanvas& canvas) {
    std::vector<std::string> out;
    long long width = 1, colour = 0;
    for (const CanvasCall& call : canvas.calls) {
        if (call.op == "PenWidth") width = call.args[0];
        if (call.op == "PenColor") colour = call.args[0];
        if (call.op != "LineTo" && call.op != "Arc" && call.op != "Rectangle") continue;
        const std::string pen = std::to_string(width) + " " + std::to_string(colour);
        if (out.empty() || out.back() != pen) out.push_back(pen);
    }
    return out;
}

DrawingSlot OneOfEach() {
    DrawingSlot d;
    d.Lines = {Line(-30, 0, 30, 10), Shaped(Line(5, 5, 6, 5), TLineShape::Ray)};
    d.Circles = {Circle(10, -10, 8)};
    d.Arcs = {Arc(-20, 10, 5, 0, 90)};
    d.Texts = {TTextRow(Text(0, 0, "AB"))};
    return d;
}

struct HighlightCase {
    std::string name;
    int kind;
    std::size_t row;
};

class Highlight : public ::testing::TestWithParam<HighlightCase> {};

// Lines, rays, circles and arcs: a halo nine pixels wide, a black gap of
// five, the row three wide in the given colour; pen width 1 after.
TEST_P(Highlight, DrawsHaloGapAndRow) {
    const HighlightCase& c = GetParam();
    RecordingCanvas canvas;
    DrawHighlighted(OneOfEach(), c.kind, c.row, {canvas, kW, kH, {}, kW, kH, 1}, 0x00FFFF);
    EXPECT_THAT(Passes(canvas),
                ElementsAre("9 " + std::to_string(kHighlightHaloColour), "5 0", "3 65535"));
    EXPECT_EQ(canvas.PenWidth(), 1);
    EXPECT_EQ(canvas.PenMode(), TPenMode::Copy);
    TExtents box;
    EXPECT_TRUE(RowBox(OneOfEach(), c.kind, c.row, box));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Highlight,
                         ::testing::Values(HighlightCase{"line", kLineKind, 0},
                                           HighlightCase{"ray", kLineKind, 1},
                                           HighlightCase{"circle", kCircleKind, 0},
                                           HighlightCase{"arc", kArcKind, 0}),
                         [](const auto& info) { return info.param.name; });

// A text is framed: the halo's colour outside its box, its own colour just
// around it, both with a clear brush.
TEST(DrawHighlighted, FramesAText) {
    RecordingCanvas canvas;
    const DrawingSlot d = OneOfEach();
    DrawHighlighted(d, kTextKind, 0, {canvas, kW, kH, {}, kW, kH, 1}, 0x0000FF);
    EXPECT_THAT(Passes(canvas), ElementsAre("3 " + std::to_string(kHighlightHaloColour), "1 255"));
    const TBox box = TextBox(d.Texts[0]);
    const TPixel a = WorldToPixel(box.min, kCentrePixel, 1),
                 b = WorldToPixel(box.max, kCentrePixel, 1);
    const int left = std::min(a.X, b.X), top = std::min(a.Y, b.Y), right = std::max(a.X, b.X),
              bottom = std::max(a.Y, b.Y);
    const auto rect = [](int x1, int y1, int x2, int y2) {
        return "Rectangle " + std::to_string(x1) + " " + std::to_string(y1) + " " +
               std::to_string(x2) + " " + std::to_string(y2);
    };
    EXPECT_THAT(canvas.Log({"Rectangle"}),
                ElementsAre(rect(left - 5, top - 5, right + 6, bottom + 6),
                            rect(left - 2, top - 2, right + 3, bottom + 3)));
    EXPECT_EQ(canvas.BrushStyle(), TBrushStyle::Clear);
}

// A row the table does not hold, or a kind that is none, draws and frames nothing.
TEST(DrawHighlighted, RowOutsideTheTableDrawsNothing) {
    for (const auto& [kind, row] :
         {std::pair{int(kLineKind), std::size_t(2)}, std::pair{int(kTextKind), std::size_t(1)},
          std::pair{7, std::size_t(0)}}) {
        RecordingCanvas canvas;
        DrawHighlighted(OneOfEach(), kind, row, {canvas, kW, kH, {}, kW, kH, 1}, 0x0000FF);
        EXPECT_THAT(DrawOps(canvas), IsEmpty());
        EXPECT_THAT(canvas.Log({"Rectangle"}), IsEmpty());
        TExtents box;
        EXPECT_FALSE(RowBox(OneOfEach(), kind, row, box));
    }
}

// The boxes zoom to the difference frames: each kind's own.
TEST(RowBox, IsThePrimitivesBox) {
    const DrawingSlot d = OneOfEach();
    TExtents box;
    ASSERT_TRUE(RowBox(d, kLineKind, 0, box));
    EXPECT_EQ(box.min.x, -30);
    EXPECT_EQ(box.max.y, 10);
    ASSERT_TRUE(RowBox(d, kLineKind, 1, box));  // a ray: its base point
    EXPECT_EQ(box.min.x, 5);
    EXPECT_EQ(box.max.x, 5);
    ASSERT_TRUE(RowBox(d, kCircleKind, 0, box));
    EXPECT_EQ(box.min.x, 2);
    EXPECT_EQ(box.max.y, -2);
    ASSERT_TRUE(RowBox(d, kArcKind, 0, box));  // the quarter from 0 to 90 degrees
    EXPECT_NEAR(static_cast<double>(box.min.x), -20, 1e-9);
    EXPECT_NEAR(static_cast<double>(box.max.x), -15, 1e-9);
    EXPECT_NEAR(static_cast<double>(box.min.y), 10, 1e-9);
    EXPECT_NEAR(static_cast<double>(box.max.y), 15, 1e-9);
    ASSERT_TRUE(RowBox(d, kTextKind, 0, box));
    const TBox text = TextBox(d.Texts[0]);
    EXPECT_EQ(box.min.x, text.min.x);
    EXPECT_EQ(box.max.y, text.max.y);
}

}  // namespace
}  // namespace selvane
