// Small drawings rendered with the Qt canvas and compared with stored pictures.
#include "golden.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/qtcanvas/comparison_picture.h"
#include "app/qtcanvas/qt_canvas.h"
#include "load/load_drawing.h"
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

// Kinds read only when every visible kind is compared, loaded from small
// DXF files and drawn over their extents as the window draws them.
std::string DxfOf(const std::string& entities) {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n" +
           entities + "0\nENDSEC\n0\nEOF\n";
}

// A 20 x 20 square path whose left side bulges out as a half circle, and
// beside it an edge path: a line, a quarter-turn arc pair to the top, the
// upper half of an ellipse back to the left, and a line down.
const char* const kHatch =
    "0\nHATCH\n8\n0\n62\n3\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n"
    "2\nANSI31\n70\n0\n71\n0\n91\n2\n"
    "92\n7\n72\n1\n73\n1\n93\n4\n"
    "10\n0\n20\n0\n42\n0\n10\n20\n20\n0\n42\n0\n10\n20\n20\n20\n42\n0\n10\n0\n20\n20\n42\n1\n"
    "97\n0\n"
    "92\n1\n93\n4\n"
    "72\n1\n10\n30\n20\n0\n11\n50\n21\n0\n"
    "72\n2\n10\n50\n20\n10\n40\n10\n50\n270\n51\n90\n73\n1\n"
    "72\n3\n10\n40\n20\n20\n11\n10\n21\n0\n40\n0.5\n50\n0\n51\n180\n73\n1\n"
    "72\n1\n10\n30\n20\n20\n11\n30\n21\n0\n"
    "97\n0\n"
    "75\n1\n76\n1\n52\n0\n41\n1\n77\n0\n78\n0\n98\n0\n";

// Two elements 1 either side of a path of three vertices that turns left by
// a right angle at (20,0); the corner miter is the bisector, its parameters
// the offset over the half angle's sine.
std::string MLineOf() {
    struct Vertex {
        const char* at;
        const char* dir;
        const char* miter;
        const char* offset;
    };
    const Vertex vertices[] = {
        {"11\n0\n21\n0\n31\n0\n", "12\n1\n22\n0\n32\n0\n", "13\n0\n23\n1\n33\n0\n", "1"},
        {"11\n20\n21\n0\n31\n0\n", "12\n0\n22\n1\n32\n0\n",
         "13\n-0.7071067811865476\n23\n0.7071067811865476\n33\n0\n", "1.4142135623730951"},
        {"11\n20\n21\n15\n31\n0\n", "12\n0\n22\n1\n32\n0\n", "13\n-1\n23\n0\n33\n0\n", "1"},
    };
    std::string s =
        "0\nMLINE\n8\n0\n62\n4\n100\nAcDbMline\n2\nSTANDARD\n40\n1\n70\n0\n71\n1\n72\n3\n"
        "73\n2\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n";
    for (const Vertex& v : vertices) {
        s += std::string(v.at) + v.dir + v.miter + "74\n2\n41\n" + v.offset +
             "\n41\n0\n75\n0\n74\n2\n41\n-" + v.offset + "\n41\n0\n75\n0\n";
    }
    return s;
}

// Two leader lines from (0,0) and (0,-10) to the landing (10,0), a dogleg of
// 5 along x and a text after it.
const char* const kMLeader =
    "0\nMULTILEADER\n8\n0\n62\n2\n100\nAcDbMLeader\n300\nCONTEXT_DATA{\n40\n1\n"
    "10\n15\n20\n0\n30\n0\n41\n3\n290\n1\n304\nNOTE\n11\n0\n21\n0\n31\n1\n"
    "12\n16\n22\n1.5\n32\n0\n13\n1\n23\n0\n33\n0\n42\n0\n171\n1\n"
    "302\nLEADER{\n290\n1\n291\n1\n10\n10\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n90\n0\n40\n5\n"
    "304\nLEADER_LINE{\n10\n0\n20\n0\n30\n0\n91\n0\n305\n}\n"
    "304\nLEADER_LINE{\n10\n0\n20\n-10\n30\n0\n91\n1\n305\n}\n"
    "303\n}\n301\n}\n170\n1\n10\n1\n20\n1\n30\n1\n41\n8\n42\n4\n";

struct KindPicture {
    const char* name;  // also the stored picture's name
    std::string entities;
    // The area shown: texts do not widen a drawing's extents.
    TAcadPoint min, max;
};

TEST(Golden, KindsReadOnlyWhenAllKindsAreCompared) {
    const KindPicture pictures[] = {
        {"all_kinds_hatch", kHatch, {-12, -2, 0}, {62, 28, 0}},
        {"all_kinds_mline", MLineOf(), {-3, -3, 0}, {24, 17, 0}},
        {"all_kinds_multileader", kMLeader, {-2, -12, 0}, {28, 6, 0}},
    };
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "selvane-golden-kinds";
    std::filesystem::create_directories(dir);
    for (const KindPicture& p : pictures) {
        const std::filesystem::path file = dir / (std::string(p.name) + ".dxf");
        std::ofstream(file, std::ios::binary) << DxfOf(p.entities);
        DrawingModel model;
        LoadOptions options;
        options.kinds = KindScope::All;
        ASSERT_EQ(LoadModel(file.string(), model, options).status, LoadStatus::Ok) << p.name;
        EXPECT_TRUE(golden::MatchesGolden(DrawFitted(model, p.min, p.max, 240, 160), p.name));
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace selvane
