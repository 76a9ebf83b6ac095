/*
 * Pins the arithmetic between drawing units and image pixels, and the zoom and pan steps built on
 * it, to worked numbers. ViewScale turns the view's size and the image's size into one scale s, in
 * units per pixel. WorldToPixel divides a centre-relative point by s and ScreenToWorld goes the
 * other way, so the tests can feed one into the other. The view operations change a ViewState in
 * place; the zooms first copy it into a SavedView, which RestoreView reads.
 */
#include "render/view.h"

#include <gtest/gtest.h>

#include <string>

namespace selvane {
namespace {

struct ScaleCase {
    std::string name;
    // W and H are the view's size in drawing units, w and h the image's in pixels.
    double W, H;
    int w, h;
    double expected;  // drawing units per pixel
};

class ViewScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// The scale is the larger of W/w and H/h, divided by 0.98 for a small margin. For 50 by 100 units
// on 400 by 200 pixels the ratios are 0.125 and 0.5, so the height decides. The zero height and
// the negative width give a ratio of 1 instead.
TEST_P(ViewScaleTest, FitsTheTighterAxis) {
    const ScaleCase& c = GetParam();
    EXPECT_DOUBLE_EQ(ViewScale(c.W, c.H, c.w, c.h, kDefaultDispScale), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewScaleTest,
                         ::testing::Values(
                             // 100 units span about 314.6 pixels, 98 % of 321.
                             ScaleCase{"WideViewUsesWidth", 100, 50, 321, 250, 100.0 / 321 / 0.98},
                             ScaleCase{"EqualRatioUsesWidth", 200, 100, 400, 200, 0.5 / 0.98},
                             ScaleCase{"TallViewUsesHeight", 50, 100, 400, 200, 0.5 / 0.98},
                             // A single horizontal line: the scale ignores the drawing's size.
                             ScaleCase{"ZeroHeightIsOnePixelPerUnit", 500, 0, 800, 600, 1 / 0.98},
                             ScaleCase{"NegativeWidthIsOnePixelPerUnit", -5, 10, 800, 600,
                                       1 / 0.98}),
                         [](const auto& info) { return info.param.name; });

struct PixelCase {
    std::string name;
    long double qx, qy;  // centre-relative, in units of s
    int X, Y;            // with the centre pixel (100, 50)
};

class WorldToPixelTest : public ::testing::TestWithParam<PixelCase> {};

// World y grows upwards and pixel Y downwards, so 2.5 up rounds to 2 and ends at 50 - 2 = 48.
TEST_P(WorldToPixelTest, RoundsHalvesToEvenAndFlipsY) {
    const PixelCase& c = GetParam();
    // A power of two, so multiplying by s and dividing again is exact and 2.5 stays a true half;
    // with 0.3 it could tip to either side.
    const double s = 0.25;
    const TPixel p = WorldToPixel({c.qx * s, c.qy * s, 0}, {100, 50}, s);
    EXPECT_EQ(p.X, c.X);
    EXPECT_EQ(p.Y, c.Y);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorldToPixelTest,
                         ::testing::Values(PixelCase{"Centre", 0, 0, 100, 50},
                                           PixelCase{"TwoAndAHalfRight", 2.5L, 0, 102, 50},
                                           PixelCase{"ThreeAndAHalfRight", 3.5L, 0, 104, 50},
                                           PixelCase{"TwoAndAHalfLeft", -2.5L, 0, 98, 50},
                                           PixelCase{"UpIsSmallerY", 0, 2.5L, 100, 48},
                                           PixelCase{"DownIsLargerY", 0, -3.5L, 100, 54},
                                           PixelCase{"NearestOtherwise", 1.4L, -1.6L, 101, 52}),
                         [](const auto& info) { return info.param.name; });

// The offset would be 1e39 pixels, far beyond an int. The limit applies to the offset, not to the
// final pixel, hence 100 + kPixelLimit; the negative y reaches the positive limit through the
// flip.
TEST(WorldToPixel, FarPointsSaturateInsteadOfOverflowing) {
    const TPixel p = WorldToPixel({1e30L, -1e30L, 0}, {100, 50}, 1e-9);
    EXPECT_EQ(p.X, 100 + kPixelLimit);
    EXPECT_EQ(p.Y, 50 + kPixelLimit);
}

// Only x and y are shifted: z stays 3, not 3 - 9 = -6.
TEST(RelativeToCentre, KeepsZ) {
    const TAcadPoint q = RelativeToCentre({5, 7, 3}, {1, 2, 9});
    EXPECT_EQ(q, (TAcadPoint{4, 5, 3}));
}

struct ScreenCase {
    std::string name;
    int h;
    int Y;
    long double dy;  // expected y minus the centre's y, in units of s
};

class ScreenToWorldTest : public ::testing::TestWithParam<ScreenCase> {};

// The width is the tighter axis at both heights, so s is the same in every case and only the row
// matters. Column 160 is 321 / 2 in whole numbers and lands on the centre's x.
TEST_P(ScreenToWorldTest, MapsRows) {
    const ScreenCase& c = GetParam();
    const TAcadPoint centre{10, 20, 5};
    const double W = 100, H = 50;
    const int w = 321;
    const double s = ViewScale(W, H, w, c.h, kDefaultDispScale);
    const TAcadPoint p = ScreenToWorld(centre, {160, c.Y}, W, H, w, c.h, kDefaultDispScale);
    EXPECT_EQ(p.x, 10.0L);
    EXPECT_EQ(p.y, 20 + c.dy * s);
    // The centre's z of 5 is not carried over.
    EXPECT_EQ(p.z, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenToWorldTest,
                         ::testing::Values(ScreenCase{"EvenHeightCentreRow", 250, 125, 0},
                                           ScreenCase{"EvenHeightRowBelow", 250, 126, -1},
                                           // One row's worth above the centre.
                                           ScreenCase{"OddHeightCentreRow", 251, 125, 1},
                                           ScreenCase{"OddHeightRowBelow", 251, 126, 0}),
                         [](const auto& info) { return info.param.name; });

// With both sizes zero, the pixel and the centre (5, 5, 5) have no effect on the result.
TEST(ScreenToWorld, EmptyViewGivesOrigin) {
    EXPECT_EQ(ScreenToWorld({5, 5, 5}, {3, 4}, 0, 0, 100, 100, kDefaultDispScale), TAcadPoint{});
}

// The round trip is claimed for even heights only, because the OddHeight cases above lie one row
// higher.
TEST(ScreenToWorld, InvertsWorldToPixelForEvenHeight) {
    const TAcadPoint c{1000, -30, 0};
    const double W = 80, H = 60;
    const int w = 640, h = 480;
    const double s = ViewScale(W, H, w, h, kDefaultDispScale);
    for (TPixel px : {TPixel{0, 0}, TPixel{17, 401}, TPixel{639, 479}}) {
        const TAcadPoint p = ScreenToWorld(c, px, W, H, w, h, kDefaultDispScale);
        EXPECT_EQ(WorldToPixel(RelativeToCentre(p, c), CentrePixel(w, h), s), px);
    }
}

// The half sizes are 100 / 2 * 2 = 100 and 50 / 2 * 2 = 50 units on either side of (10, 20),
// without the 0.98 margin.
TEST(ViewRect, IsExactlyTheImageArea) {
    TAcadPoint min, max;
    ViewRect({10, 20, 7}, 100, 50, 2, min, max);
    EXPECT_EQ(min, (TAcadPoint{-90, -30, 0}));
    EXPECT_EQ(max, (TAcadPoint{110, 70, 0}));
}

// The centre's z of 4 is the value ExpectView looks for; change both together.
ViewState MakeView(long double x, long double y, double W, double H) {
    ViewState v;
    v.centre = {x, y, 4};
    v.width = W;
    v.height = H;
    return v;
}

void ExpectView(const ViewState& v, long double x, long double y, double W, double H) {
    EXPECT_EQ(v.centre.x, x);
    EXPECT_EQ(v.centre.y, y);
    EXPECT_EQ(v.centre.z, 4) << "operations leave z alone";
    EXPECT_EQ(v.width, W);
    EXPECT_EQ(v.height, H);
}

// The centre's distance from P has to grow by the same factor as the size, or P would drift off
// its pixel. The factors take the width from 100 to 200, 100 and 50.
TEST(ViewOperations, ZoomAboutKeepsThePointUnderItsPixel) {
    ViewState v = MakeView(10, 20, 100, 50);
    SavedView saved;
    const int w = 400, h = 300;
    const TPixel px{317, 41};
    const TAcadPoint P = ScreenToWorld(v.centre, px, v.width, v.height, w, h, kDefaultDispScale);
    for (double f : {2.0, 0.5, 0.5}) {
        ZoomAbout(v, saved, P, f);
        const double s = ViewScale(v.width, v.height, w, h, kDefaultDispScale);
        EXPECT_EQ(WorldToPixel(RelativeToCentre(P, v.centre), CentrePixel(w, h), s), px);
    }
    EXPECT_EQ(v.width, 50);
    EXPECT_EQ(v.height, 25);
}

// Each zoom overwrites the single saved view: after widths 100, 200 and 400 it holds 200, and the
// first view is out of reach.
TEST(ViewOperations, RestoreGoesBackOneLevelOnly) {
    ViewState v = MakeView(10, 20, 100, 50);
    SavedView saved;
    ZoomAbout(v, saved, v.centre, 2);
    ZoomAbout(v, saved, v.centre, 2);
    ExpectView(v, 10, 20, 400, 200);
    RestoreView(v, saved);
    ExpectView(v, 10, 20, 200, 100);
    RestoreView(v, saved);  // the saved view stays: same result again
    ExpectView(v, 10, 20, 200, 100);
}

// A default SavedView is all zeros, so the restored view has no size.
TEST(ViewOperations, RestoreBeforeAnyZoomEmptiesTheView) {
    ViewState v = MakeView(10, 20, 100, 50);
    RestoreView(v, SavedView{});
    EXPECT_EQ(v.centre, TAcadPoint{});
    EXPECT_EQ(v.width, 0);
    EXPECT_EQ(v.height, 0);
}

TEST(ViewOperations, ZoomWindowFitsTheDraggedBox) {
    ViewState v = MakeView(10, 20, 100, 50);
    SavedView saved;
    // The corners come in drag order, here with y falling from 10 to 4, so the height is the
    // absolute difference, 6.
    ZoomWindow(v, saved, {0, 10, 0}, {20, 4, 0});
    ExpectView(v, 10, 7, 20, 6);
    EXPECT_EQ(saved.centre, (TAcadPoint{10, 20, 4}));
    EXPECT_EQ(saved.W, 100);
    EXPECT_EQ(saved.H, 50);
}

// saved.W is first 100 and then 10, the width just before each step; ZoomOut doubles both sides
// about the same centre.
TEST(ViewOperations, ZoomToExtentsAndZoomOutSaveFirst) {
    ViewState v = MakeView(10, 20, 100, 50);
    SavedView saved;
    ZoomToExtents(v, saved, {-4, -2, 0}, {6, 8, 0});
    ExpectView(v, 1, 3, 10, 10);
    EXPECT_EQ(saved.W, 100);
    ZoomOut(v, saved);
    ExpectView(v, 1, 3, 20, 20);
    EXPECT_EQ(saved.W, 10);
}

// The midpoint is (2, 3); the drag then adds P0 - P1 = (-2, 1), giving (0, 4). The saved view
// starts with unrelated values so that a stray write would show.
TEST(ViewOperations, PansKeepSizeAndSavedView) {
    ViewState v = MakeView(10, 20, 100, 50);
    SavedView saved{{1, 2, 0}, 3, 4};
    CentreOnMidpoint(v, {0, 0, 0}, {4, 6, 0});
    ExpectView(v, 2, 3, 100, 50);
    // The drawing follows the pointer: from P0 to P1 moves the centre back.
    PanBy(v, {5, 5, 0}, {7, 4, 0});
    ExpectView(v, 0, 4, 100, 50);
    EXPECT_EQ(saved.W, 3);
}

// A new view has no earlier z to keep, so z is 0 here and ExpectView would not fit.
TEST(ViewOperations, ViewOfExtentsIsCentredOnTheBox) {
    const ViewState v = ViewOfExtents({-4, -2, 0}, {6, 8, 0});
    EXPECT_EQ(v.centre, (TAcadPoint{1, 3, 0}));
    EXPECT_EQ(v.width, 10);
    EXPECT_EQ(v.height, 10);
}

}  // namespace
}  // namespace selvane
