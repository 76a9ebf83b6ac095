// Exact pixel behaviour of the Qt canvas.
#include "app/qtcanvas/qt_canvas.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <cmath>
#include <string>
#include <vector>

#include "render/renderer.h"

namespace selvane {
namespace {

// Images start all black, so whatever Lit, Row, Ink and LitCount report was put there by the
// canvas.
QImage Black(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

bool Lit(const QImage& image, int x, int y) {
    // The mask drops the alpha byte, which an RGB32 image reports as 255 even for black; without
    // it every pixel would count as lit.
    return (image.pixel(x, y) & 0xFFFFFF) != 0;
}

// Lit pixels of one row as a string of '#' and '.'.
std::string Row(const QImage& image, int y) {
    std::string s;
    for (int x = 0; x < image.width(); ++x) s += Lit(image, x, y) ? '#' : '.';
    return s;
}

// Bounding box of the lit pixels: left, top, right, bottom (inclusive).
QRect Ink(const QImage& image) {
    // The box starts null and grows by one pixel at a time, so a picture with no ink returns a
    // null rectangle, which callers test with isNull.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (Lit(image, x, y)) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

TEST(QtCanvas, ColoursHoldRedInTheLowByte) {
    QImage image = Black(4, 1);
    {
        // The inner block ends the canvas's life before the image is read; most other tests call
        // Flush at that point instead.
        QtCanvas canvas(image);
        canvas.SetPixel(0, 0, 0x0000FF);
        canvas.SetPixel(1, 0, 0x00FF00);
        canvas.SetPixel(2, 0, 0xFF0000);
        canvas.SetPixel(9, 0, 0xFFFFFF);  // outside: ignored
    }
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 255));
    // Three different bytes, so that swapping any two would show: red 0x56, green 0x34, blue 0x12.
    EXPECT_EQ(FromQColor(ToQColor(0x123456)), 0x123456u);
}

TEST(QtCanvas, LineToLeavesOutTheEndPixel) {
    QImage image = Black(10, 6);
    QtCanvas canvas(image);
    canvas.SetPenColor(0xFFFFFF);
    canvas.MoveTo(1, 1);
    // Pixels 1 to 5 are lit and 6 is left out, but the pen position is (6, 1), where the next
    // LineTo begins.
    canvas.LineTo(6, 1);
    canvas.Flush();
    EXPECT_EQ(Row(image, 1), ".#####....");
    canvas.LineTo(6, 4);  // starts on the pixel the first line left out
    canvas.Flush();
    // The second line adds the missing pixel at the corner and lights rows 2 and 3; its own end,
    // (6, 4), stays dark.
    EXPECT_EQ(Row(image, 1), ".######...");
    EXPECT_EQ(Row(image, 2), "......#...");
    EXPECT_EQ(Row(image, 3), "......#...");
    EXPECT_EQ(Row(image, 4), "..........");
}

TEST(QtCanvas, RectangleCoversUpToButNotIncludingTheSecondCorner) {
    QImage image = Black(8, 7);
    QtCanvas canvas(image);
    canvas.SetPenColor(0xFFFFFF);
    canvas.SetBrushColor(0x0000FF);
    // Lights columns 1 to 5 and rows 1 to 4: the second corner's column 6 and row 5 stay free.
    canvas.Rectangle(1, 1, 6, 5);
    canvas.Flush();
    EXPECT_EQ(Row(image, 0), "........");
    EXPECT_EQ(Row(image, 1), ".#####..");
    EXPECT_EQ(Row(image, 4), ".#####..");
    EXPECT_EQ(Row(image, 5), "........");
    EXPECT_EQ(image.pixel(1, 2), qRgb(255, 255, 255)) << "outline in the pen";
    EXPECT_EQ(image.pixel(3, 2), qRgb(255, 0, 0)) << "inside in the brush";
}

TEST(QtCanvas, DashStylesFollowTheUsualPatterns) {
    // In pixels on and off: Dash is 18, 6; Dot is 3, 3; DashDot is 9, 6, 3, 6; DashDotDot is 9, 3,
    // 3, 3, 3, 3. Apart from Dot's 6, each pattern repeats after 24 pixels, so a row of 40 shows a
    // full repeat and the start of the next.
    const struct {
        TPenStyle style;
        std::string row;
    } cases[] = {
        {TPenStyle::Solid, "########################################"},
        {TPenStyle::Dash, "##################......################"},
        {TPenStyle::Dot, "###...###...###...###...###...###...###."},
        {TPenStyle::DashDot, "#########......###......#########......#"},
        {TPenStyle::DashDotDot, "#########...###...###...#########...###."},
    };
    for (const auto& c : cases) {
        QImage image = Black(40, 1);
        QtCanvas canvas(image);
        canvas.SetPenColor(0xFFFFFF);
        canvas.SetPenStyle(c.style);
        canvas.MoveTo(0, 0);
        canvas.LineTo(40, 0);
        canvas.Flush();
        EXPECT_EQ(Row(image, 0), c.row) << static_cast<int>(c.style);
    }
}

// Lit pixels of the whole image.
int LitCount(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) n += Lit(image, x, y);
    }
    return n;
}

// A circle of radius 40 pixels is drawn as short segments; the pattern runs
// on along all of them, so the pen's share of ink shows (it came out solid
// when each segment started the pattern afresh).
TEST(QtCanvas, DashesRunAlongTheWholeArc) {
    // The share is the lit pixels of one repeat over its length: DashDot has 9 + 3 of 24,
    // DashDotDot 9 + 3 + 3 of 24.
    const struct {
        TPenStyle style;
        double ink;  // the pattern's share of lit pixels
    } cases[] = {
        {TPenStyle::Dash, 18.0 / 24},
        {TPenStyle::Dot, 3.0 / 6},
        {TPenStyle::DashDot, 12.0 / 24},
        {TPenStyle::DashDotDot, 15.0 / 24},
    };
    auto ring = [](TPenStyle style) {
        QImage image = Black(101, 101);
        QtCanvas canvas(image);
        canvas.SetPenColor(0xFFFFFF);
        canvas.SetPenStyle(style);
        // Both radials point at (90, 50), which asks for the whole circle around (50, 50), not an
        // empty arc.
        canvas.Arc(10, 10, 90, 90, 90, 50, 90, 50);
        canvas.Flush();
        return LitCount(image);
    };
    // The solid ring is the measure for the others. The lower limit keeps the division below
    // meaningful, since an arc that drew nothing would give zero.
    const int solid = ring(TPenStyle::Solid);
    ASSERT_GT(solid, 200);
    for (const auto& c : cases) {
        // The ring need not hold a whole number of repeats, so the share can only be close to the
        // pattern's own.
        EXPECT_NEAR(static_cast<double>(ring(c.style)) / solid, c.ink, 0.04)
            << static_cast<int>(c.style);
    }
}

// Lines drawn one after the other from where the last ended are dashed as
// one line; a MoveTo starts the pattern again.
TEST(QtCanvas, LineToGoesOnWithThePattern) {
    QImage image = Black(40, 2);
    QtCanvas canvas(image);
    canvas.SetPenColor(0xFFFFFF);
    canvas.SetPenStyle(TPenStyle::Dash);
    canvas.MoveTo(0, 0);
    canvas.LineTo(10, 0);
    canvas.LineTo(25, 0);
    canvas.LineTo(40, 0);
    canvas.MoveTo(0, 1);
    canvas.LineTo(10, 1);
    // This moves to where the pen already is, yet the pattern starts afresh: the 10 pixels so far
    // are followed by a full dash of 18, giving 28 lit pixels before the first gap.
    canvas.MoveTo(10, 1);
    canvas.LineTo(40, 1);
    canvas.Flush();
    EXPECT_EQ(Row(image, 0), "##################......################");
    EXPECT_EQ(Row(image, 1), "############################......######");
}

// A redraw clears the picture with whatever pen the last row left: no pixel
// of the old picture may stay, on the border either.
TEST(FillCanvas, ClearsEveryPixelAfterADashedPen) {
    QImage image(30, 20, QImage::Format_RGB32);
    // White counts as lit, so each pixel the clearing misses is found, such as border pixels in
    // the gaps of a dashed outline.
    image.fill(Qt::white);
    QtCanvas canvas(image);
    canvas.SetPenStyle(TPenStyle::DashDot);
    FillCanvas(canvas, 30, 20, kBackgroundColour);
    canvas.Flush();
    EXPECT_EQ(LitCount(image), 0);
}

// Something to draw over: lines of several colours and a filled box.
void Scenery(QtCanvas& canvas) {
    // The lines fan out from the left edge with different slopes, so the Xor marks below cross
    // many colours and not just black.
    canvas.SetBrushColor(0x336699);
    canvas.Rectangle(5, 5, 40, 30);
    for (int i = 0; i < 8; ++i) {
        canvas.SetPenColor(0x102030u * (i + 1));
        canvas.MoveTo(0, i * 5);
        canvas.LineTo(60, 40 - i * 3);
    }
}

TEST(QtCanvas, XorAndNotXorDrawnTwiceRestoreThePicture) {
    QImage image = Black(60, 40);
    QtCanvas canvas(image);
    Scenery(canvas);
    // The deep copy is needed because the canvas goes on drawing into its own image.
    const QImage before = canvas.Image().copy();

    // The crosshair and the rubber band of the views.
    auto crosshair = [&] {
        // Xor with the same colour twice gives the old value back. Where the two lines cross, at
        // (23, 17), one crosshair already hits the pixel twice and leaves it as it was.
        canvas.SetPenMode(TPenMode::Xor);
        canvas.SetPenColor(0x008000);
        canvas.MoveTo(0, 17);
        canvas.LineTo(60, 17);
        canvas.MoveTo(23, 0);
        canvas.LineTo(23, 40);
    };
    auto band = [&] {
        // NotXor with pen 0 inverts what is there, so a second pass undoes the first only if it
        // covers exactly the same pixels: the dashes must start at the same place both times.
        canvas.SetPenMode(TPenMode::NotXor);
        canvas.SetPenWidth(3);
        canvas.SetPenStyle(TPenStyle::DashDotDot);
        canvas.SetPenColor(0);
        // With a solid brush the inside would be painted as well as the outline.
        canvas.SetBrushStyle(TBrushStyle::Clear);
        canvas.Rectangle(8, 6, 50, 33);
    };
    // The crosshair comes before the band because the band leaves its width of 3 and its dashes
    // set on the canvas, and the crosshair sets neither.
    crosshair();
    const QImage once = canvas.Image().copy();
    // Without this check, a crosshair that drew nothing would pass the comparison after the second
    // one.
    EXPECT_NE(once, before);
    EXPECT_EQ(once.pixel(23, 2), qRgb(0, 0x80, 0)) << "green over black";
    crosshair();
    EXPECT_EQ(canvas.Image(), before);

    band();
    EXPECT_NE(canvas.Image(), before);
    band();
    EXPECT_EQ(canvas.Image(), before);
}

TEST(QtCanvas, SetPixelIgnoresThePenMode) {
    QImage image = Black(2, 1);
    QtCanvas canvas(image);
    canvas.SetPenMode(TPenMode::Xor);
    // Under Xor the second red would cancel the first and leave black; red afterwards shows a
    // plain write.
    canvas.SetPixel(0, 0, 0x0000FF);
    canvas.SetPixel(0, 0, 0x0000FF);
    canvas.Flush();
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
}

TEST(QtCanvas, FarLinesAreClippedWithoutBending) {
    QImage image = Black(12, 12);
    QtCanvas canvas(image);
    canvas.SetPenColor(0xFFFFFF);
    // The ends fit an int but the distance between them does not: from -2^30 to 2^30 is 2^31, one
    // more than the largest 32-bit int.
    const int far = 1 << 30;
    canvas.MoveTo(-far, -far);
    canvas.LineTo(far, far);
    canvas.MoveTo(far, 3);
    canvas.LineTo(-far, 3);
    canvas.Flush();
    // Clipping that rounded the cut ends badly would tilt the line, and some diagonal pixel would
    // be missed.
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(Lit(image, i, i)) << i;
    EXPECT_EQ(Row(image, 3), "############");
    EXPECT_EQ(Row(image, 4), "....#.......");
}

TEST(QtCanvas, ShallowLinesStepOneRowAtTheMiddle) {
    QImage image = Black(10, 3);
    QtCanvas canvas(image);
    canvas.SetPenColor(0xFFFFFF);
    canvas.MoveTo(0, 0);
    // The line rises 1 row in 4 columns, so the exact height is 0.5 at x = 2 and 1.5 at x = 6, and
    // those are the columns where the next row begins. The end pixel (8, 2) is left out.
    canvas.LineTo(8, 2);
    canvas.Flush();
    EXPECT_EQ(Row(image, 0), "##........");
    EXPECT_EQ(Row(image, 1), "..####....");
    EXPECT_EQ(Row(image, 2), "......##..");
}

TEST(QtCanvas, ArcRunsCounterClockwiseFromTheFirstRadial) {
    QImage image = Black(41, 41);
    QtCanvas canvas(image);
    canvas.SetPenColor(0xFFFFFF);
    // Box of radius 15 around (20, 20); from the right to the top.
    canvas.Arc(5, 5, 35, 35, 40, 20, 20, 0);
    canvas.Flush();
    const QRect ink = Ink(image);
    // Rows grow downward, so counter-clockwise from the right goes up to smaller y. Taken the
    // other way, the arc would run through the bottom and left and reach y = 35 and x = 5.
    EXPECT_GE(ink.left(), 19);
    EXPECT_LE(ink.right(), 35);
    EXPECT_GE(ink.top(), 5);
    EXPECT_LE(ink.bottom(), 21);
    EXPECT_TRUE(Lit(image, 35, 20) || Lit(image, 34, 20));
    EXPECT_TRUE(Lit(image, 21, 5) || Lit(image, 21, 6))
        << "up to the top, whose own pixel ends the arc";
    for (int y = 0; y < 41; ++y) {
        for (int x = 0; x < 41; ++x) {
            if (!Lit(image, x, y)) continue;
            EXPECT_NEAR(std::hypot(x - 20, y - 20), 15, 1.0) << x << "," << y;
        }
    }
}

TEST(QtCanvas, CoincidingRadialsDrawTheWholeEllipse) {
    QImage image = Black(41, 41);
    QtCanvas canvas(image);
    canvas.SetPenColor(0xFFFFFF);
    canvas.Arc(5, 10, 35, 30, 35, 20, 35, 20);
    canvas.Flush();
    // The ink includes column 35 and row 30, the box's far edges, unlike Rectangle, which stops
    // one pixel short of them.
    EXPECT_EQ(Ink(image), QRect(QPoint(5, 10), QPoint(35, 30)));
}

TEST(QtCanvas, TheFaceIsInstalledAndShowsJapanese) {
    const QString face = JapaneseFace();
    ASSERT_TRUE(QFontDatabase::families().contains(face)) << face.toStdString();
    // The widths and heights checked below hold only for a face that has Japanese glyphs, so
    // without one the test is skipped and not failed.
    if (!QFontDatabase::writingSystems(face).contains(QFontDatabase::Japanese)) {
        GTEST_SKIP() << "no Japanese face installed (fonts-ipafont-gothic)";
    }
    QImage image = Black(200, 60);
    QtCanvas canvas(image);
    EXPECT_EQ(canvas.Font().face, face.toStdString());
    // The values are the face, the height in pixels, the average width (0 for the face's natural
    // one) and the escapement in tenths of a degree.
    canvas.SetFont({canvas.Font().face, 40, 0, 0});
    canvas.SetFontColor(0xFFFFFF);
    // The cell behind the text stays unpainted, so Ink measures the glyphs alone.
    canvas.SetBrushStyle(TBrushStyle::Clear);
    const int one = canvas.TextWidth("日");
    EXPECT_NEAR(canvas.TextWidth("日本"), 2 * one, 1);
    EXPECT_GT(one, 25);
    canvas.TextOut(10, 10, "日本");
    canvas.Flush();
    const QRect ink = Ink(image);
    ASSERT_FALSE(ink.isNull()) << "nothing drawn";
    // The cell is 40 pixels high from its top-left corner.
    EXPECT_GE(ink.top(), 10);
    EXPECT_LE(ink.bottom(), 50);
    EXPECT_GT(ink.height(), 25);
    EXPECT_GE(ink.left(), 10);
    EXPECT_LE(ink.right(), 10 + 2 * one + 1);
}

TEST(QtCanvas, AverageWidthStretchesTheText) {
    QImage image = Black(10, 10);
    QtCanvas canvas(image);
    canvas.SetFont({canvas.Font().face, 30, 0, 0});
    const int natural = canvas.TextWidth("ABCDEFGH");
    // Only the average width changes, to as much as the height, so any difference between the two
    // measurements comes from it.
    canvas.SetFont({canvas.Font().face, 30, 30, 0});
    const int wide = canvas.TextWidth("ABCDEFGH");
    EXPECT_GT(wide, natural * 3 / 2);
}

TEST(QtCanvas, EscapementTurnsTextAboutItsCorner) {
    QImage image = Black(100, 200);
    QtCanvas canvas(image);
    canvas.SetFont({canvas.Font().face, 30, 0, 900});  // 90 degrees counter-clockwise
    canvas.SetFontColor(0xFFFFFF);
    canvas.SetBrushStyle(TBrushStyle::Clear);
    const int width = canvas.TextWidth("ABCDE");
    canvas.TextOut(20, 150, "ABCDE");
    canvas.Flush();
    const QRect ink = Ink(image);
    ASSERT_FALSE(ink.isNull());
    // Written upward from the corner; the cell's top edge is now on the left.
    EXPECT_LE(ink.bottom(), 151);
    // The text runs towards smaller y, so its length, measured by TextWidth, bounds the ink's
    // height and not its width.
    EXPECT_GE(ink.top(), 150 - width - 1);
    EXPECT_GT(ink.height(), width / 2);
    EXPECT_GE(ink.left(), 20);
    EXPECT_LE(ink.right(), 20 + 31);
}

TEST(QtCanvas, SolidBrushFillsTheTextCell) {
    QImage image = Black(100, 40);
    QtCanvas canvas(image);
    canvas.SetFont({canvas.Font().face, 20, 0, 0});
    canvas.SetFontColor(0xFFFFFF);
    canvas.SetBrushColor(0x0000FF);
    canvas.SetBrushStyle(TBrushStyle::Solid);
    canvas.TextOut(5, 5, "A");
    canvas.Flush();
    // Pixel (6, 6) lies just inside the cell's corner, clear of the strokes of the A, so it shows
    // the brush. The cell ends near row 25, and row 30 below it keeps the black.
    EXPECT_EQ(image.pixel(6, 6), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(6, 30), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace selvane
