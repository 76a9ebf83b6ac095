// Pictures of a comparison: the function, and selvane-diff --png run as a
// program on two small drawings.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "app/qtcanvas/comparison_picture.h"
#include "compare/diff_lists.h"

namespace selvane {
namespace {

// How many pixels of each colour a part of the picture holds.
int Count(const QImage& image, QRect part, QRgb colour) {
    int n = 0;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) n += image.pixel(x, y) == colour;
    }
    return n;
}

CompareSlots TwoSquares() {
    CompareSlots slots;
    auto square = [](DrawingSlot& d, long double shift) {
        const long double c[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            TAcadLineBlk row;
            row.st = {c[i][0] + (i == 2 ? shift : 0), c[i][1], 0};
            row.ed = {c[i + 1][0] + (i == 2 ? shift : 0), c[i + 1][1], 0};
            row.checked = i != 2;
            d.Lines.push_back(row);
        }
        d.Extents = {{0, 0, 0}, {10 + shift, 10, 0}};
    };
    square(slots.Drawing1, 0);
    square(slots.Drawing2, 2);
    return slots;
}

TEST(ComparisonPicture, LeftRedRightYellowMatchedGrey) {
    const QImage picture = ComparisonPicture(TwoSquares(), QSize(301, 120));
    ASSERT_EQ(picture.size(), QSize(301, 120));
    const QRect left(0, 0, (301 - kViewGap) / 2, 120);
    const QRect right(left.width() + kViewGap, 0, 301 - kViewGap - left.width(), 120);
    EXPECT_GT(Count(picture, left, qRgb(255, 0, 0)), 50);
    EXPECT_EQ(Count(picture, left, qRgb(255, 255, 0)), 0);
    EXPECT_GT(Count(picture, right, qRgb(255, 255, 0)), 50);
    EXPECT_EQ(Count(picture, right, qRgb(255, 0, 0)), 0);
    EXPECT_GT(Count(picture, left, qRgb(128, 128, 128)), 150);
    EXPECT_GT(Count(picture, right, qRgb(128, 128, 128)), 150);
}

TEST(OverlayPicture, OneViewRedCyanAndGrey) {
    const QImage picture = OverlayPicture(TwoSquares(), QSize(301, 120));
    ASSERT_EQ(picture.size(), QSize(301, 120));
    const QRect all(0, 0, 301, 120);
    // Drawing 2 is drawn over drawing 1: of the top edge, moved 2 units
    // right in drawing 2, only the part drawing 2 leaves free shows red.
    EXPECT_GT(Count(picture, all, qRgb(255, 0, 0)), 15);
    EXPECT_GT(Count(picture, all, qRgb(0, 255, 255)), 50);     // drawing 2's own, cyan
    EXPECT_GT(Count(picture, all, qRgb(128, 128, 128)), 150);  // the matched sides
    EXPECT_EQ(Count(picture, all, qRgb(255, 255, 0)), 0);      // no yellow
    // One view: nothing of the gap's colour between two views.
    EXPECT_EQ(Count(picture, all, qRgb(0x40, 0x40, 0x40)), 0);
}

// A matched frame; drawing 1's short line at the lower left is drawing 2's
// at the upper right, moved by (60, 60), and drawing 2 adds a circle.
CompareSlots MovedLine() {
    CompareSlots slots;
    auto line = [](DrawingSlot& d, long double x0, long double y0, long double x1, long double y1,
                   bool matched) {
        TAcadLineBlk row;
        row.st = {x0, y0, 0};
        row.ed = {x1, y1, 0};
        row.checked = matched;
        d.Lines.push_back(row);
    };
    for (DrawingSlot* d : {&slots.Drawing1, &slots.Drawing2}) {
        line(*d, 0, 0, 100, 0, true);
        line(*d, 100, 0, 100, 100, true);
        line(*d, 100, 100, 0, 100, true);
        line(*d, 0, 100, 0, 0, true);
        d->Extents = {{0, 0, 0}, {100, 100, 0}};
    }
    line(slots.Drawing1, 10, 10, 30, 10, false);
    line(slots.Drawing2, 70, 70, 90, 70, false);
    TCircleBlk added;
    added.center = {50, 30, 0};
    added.hankei = 5;
    slots.Drawing2.Circles.push_back(added);
    BuildDiffLists(slots);
    return slots;
}

TEST(OverlayPicture, MovedPairsJoinedByAMagentaConnector) {
    const CompareSlots slots = MovedLine();
    const std::vector<Connector> connectors = MovedConnectors(slots, ClassifyDiffs(slots));
    ASSERT_EQ(connectors.size(), 1u);  // the line; the circle is added, no partner
    EXPECT_EQ(connectors[0].to.x - connectors[0].from.x, 60);
    EXPECT_EQ(connectors[0].to.y - connectors[0].from.y, 60);
    EXPECT_TRUE(MovedConnectors(slots, DiffClasses{}).empty());  // classes of other lists

    const QImage picture = OverlayPicture(slots, QSize(300, 300));
    picture.save(QDir::temp().filePath("selvane_overlay_connector.png"));  // to look at
    const QRect all(0, 0, 300, 300);
    const QRgb magenta = qRgb(255, 0, 255);
    // One diagonal from one line's place to the other's: a pixel per column
    // it spans, some of them under the cyan line's end it reaches.
    const int connector = Count(picture, all, magenta);
    EXPECT_GT(connector, 100);
    EXPECT_LT(connector, 200);
    EXPECT_GT(Count(picture, all, qRgb(255, 0, 0)), 30);    // drawing 1's line
    EXPECT_GT(Count(picture, all, qRgb(0, 255, 255)), 30);  // drawing 2's line and circle
    EXPECT_GT(Count(picture, all, qRgb(128, 128, 128)), 400);
    // The connector runs up and right, between the two lines.
    int left = 300, right = -1, top = 300, bottom = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            if (picture.pixel(x, y) == magenta) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_NEAR(right - left, bottom - top, 2);  // a 45-degree line
    EXPECT_LT(left, 150);
    EXPECT_GT(right, 150);
}

TEST(ComparisonPicture, WritesPngOrSaysWhyNot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string error;
    const std::string path = QDir(dir.path()).filePath("c.png").toStdString();
    ASSERT_TRUE(WriteComparisonPicture(TwoSquares(), QSize(200, 100), path, error)) << error;
    EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(200, 100));

    EXPECT_FALSE(WriteComparisonPicture(TwoSquares(), QSize(3, 100), path, error));
    EXPECT_NE(error.find("size"), std::string::npos) << error;
    error.clear();
    const std::string missing = QDir(dir.path()).filePath("no/such/dir/c.png").toStdString();
    EXPECT_FALSE(WriteComparisonPicture(TwoSquares(), QSize(200, 100), missing, error));
    EXPECT_FALSE(error.empty());
}

#ifdef SELVANE_DIFF_EXE
QByteArray Dxf(const QByteArray& entities) {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1021\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
           entities + "0\nENDSEC\n0\nEOF\n";
}

QByteArray Line(int x1, int y1, int x2, int y2) {
    return "0\nLINE\n8\n0\n10\n" + QByteArray::number(x1) + "\n20\n" + QByteArray::number(y1) +
           "\n11\n" + QByteArray::number(x2) + "\n21\n" + QByteArray::number(y2) + "\n";
}

struct DiffRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

DiffRun Diff(const QStringList& args, const QString& configHome) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", configHome);
    env.remove("QT_QPA_PLATFORM");  // the tool picks the offscreen platform itself
    // The messages looked for are the English ones, whatever the locale.
    env.remove("LC_ALL");
    env.insert("LC_MESSAGES", "en_US.UTF-8");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SELVANE_DIFF_EXE), args);
    DiffRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "selvane-diff did not finish";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

TEST(DiffProgram, PngOptionDrawsBothViews) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(QDir(dir.path()).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString a = write("a.dxf", Dxf(Line(0, 0, 100, 0) + Line(0, 0, 0, 50)));
    const QString b = write("b.dxf", Dxf(Line(0, 0, 100, 0) + Line(5, 0, 5, 50)));
    const QString png = QDir(dir.path()).filePath("both.png");

    DiffRun r = Diff({"--png", png, "--size", "420x200", a, b}, dir.path());
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QImage picture(png);
    ASSERT_EQ(picture.size(), QSize(420, 200));
    EXPECT_GT(Count(picture, QRect(0, 0, 208, 200), qRgb(255, 0, 0)), 20);
    EXPECT_GT(Count(picture, QRect(212, 0, 208, 200), qRgb(255, 255, 0)), 20);

    r = Diff({"--size", "420x200", a, b}, dir.path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("--size goes with --png")) << r.err.toStdString();
    r = Diff({"--png", png, "--size", "420", a, b}, dir.path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("WIDTHxHEIGHT")) << r.err.toStdString();
    r = Diff({"--png", QDir(dir.path()).filePath("missing/x.png"), a, b}, dir.path());
    EXPECT_EQ(r.exitCode, 2) << "a picture that cannot be written is trouble";
    EXPECT_TRUE(r.err.contains("x.png")) << r.err.toStdString();
}

// The report read back: one list row per difference, and the overlay picture
// decodes as one view of both drawings.
TEST(DiffProgram, OverlayPictureAndReportReadBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(QDir(dir.path()).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString a = write("a.dxf", Dxf(Line(0, 0, 100, 0) + Line(0, 0, 0, 50)));
    const QString b =
        write("b.dxf", Dxf(Line(0, 0, 100, 0) + Line(5, 0, 5, 50) + Line(50, 10, 60, 10)));
    const QString png = QDir(dir.path()).filePath("overlay.png");

    DiffRun r = Diff({"--json", "--png", png, "--overlay", "--size", "300x200", a, b}, dir.path());
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(r.out).object();
    for (const auto& [drawing, count] : {std::pair{"drawing1", 1}, std::pair{"drawing2", 2}}) {
        const QJsonObject d = report[drawing].toObject();
        EXPECT_EQ(d["differences"].toObject()["total"].toInt(), count) << drawing;
        EXPECT_EQ(d["list"].toArray().size(), count) << drawing;
    }
    const QImage picture(png);
    ASSERT_EQ(picture.size(), QSize(300, 200));
    const QRect all(0, 0, 300, 200);
    EXPECT_GT(Count(picture, all, qRgb(255, 0, 0)), 20);
    EXPECT_GT(Count(picture, all, qRgb(0, 255, 255)), 20);
    EXPECT_GT(Count(picture, all, qRgb(128, 128, 128)), 20);
    // The upright line moved 5 units right: its connector, magenta.
    EXPECT_GT(Count(picture, all, qRgb(255, 0, 255)), 0);
    picture.save(QDir::temp().filePath("selvane_diff_overlay.png"));  // to look at

    r = Diff({"--overlay", a, b}, dir.path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("--overlay goes with --png")) << r.err.toStdString();
}

// A line drawn the other way round is no change: the overlay draws it in the
// quiet colour, while a real change beside it stays red and cyan; the
// side-by-side views keep red and yellow for both.
TEST(DiffProgram, OverlayDrawsEquivalentLinesQuietly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(QDir(dir.path()).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString a =
        write("a.dxf", Dxf(Line(20, 60, 80, 60) + Line(0, 100, 100, 100) + Line(10, 20, 10, 80)));
    const QString b =
        write("b.dxf", Dxf(Line(20, 60, 80, 60) + Line(100, 100, 0, 100) + Line(90, 30, 90, 50)));
    const QString png = QDir(dir.path()).filePath("overlay.png");

    DiffRun r = Diff({"--json", "--png", png, "--overlay", "--size", "300x300", a, b}, dir.path());
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();  // the upright line changed
    const QJsonObject report = QJsonDocument::fromJson(r.out).object();
    for (const char* drawing : {"drawing1", "drawing2"}) {
        const QJsonObject classes = report[drawing].toObject()["classes"].toObject();
        EXPECT_EQ(classes["equivalent"].toInt(-1), 1) << drawing;
    }
    const QImage picture(png);
    ASSERT_EQ(picture.size(), QSize(300, 300));
    picture.save(QDir::temp().filePath("selvane_overlay_equivalent.png"));  // to look at
    const QRgb quiet = qRgb(0x70, 0x80, 0xA0);
    ASSERT_EQ(quiet, qRgb(kEquivalentColour & 0xFF, (kEquivalentColour >> 8) & 0xFF,
                          (kEquivalentColour >> 16) & 0xFF));
    // The reversed top edge is one row of quiet pixels, with no red or cyan on it.
    int top = 300, bottom = -1, quietPixels = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            if (picture.pixel(x, y) == quiet) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                ++quietPixels;
            }
    ASSERT_GT(quietPixels, 100);
    const QRect topEdge(0, top, 300, bottom - top + 1);
    EXPECT_LE(bottom - top, 1);
    EXPECT_EQ(Count(picture, topEdge, qRgb(255, 0, 0)), 0);
    EXPECT_EQ(Count(picture, topEdge, qRgb(0, 255, 255)), 0);
    // The real change keeps its colours.
    const QRect all(0, 0, 300, 300);
    EXPECT_GT(Count(picture, all, qRgb(255, 0, 0)), 40);
    EXPECT_GT(Count(picture, all, qRgb(0, 255, 255)), 20);
    EXPECT_GT(Count(picture, all, qRgb(128, 128, 128)), 100);  // the matched middle line

    const QString sides = QDir(dir.path()).filePath("sides.png");
    r = Diff({"--png", sides, "--size", "420x200", a, b}, dir.path());
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QImage both(sides);
    ASSERT_EQ(both.size(), QSize(420, 200));
    EXPECT_EQ(Count(both, QRect(0, 0, 420, 200), quiet), 0);
}
#endif

}  // namespace
}  // namespace selvane
