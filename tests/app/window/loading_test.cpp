// The window's loading state, offscreen: the loading commands held back
// while a load runs, paths typed into the file fields, files changed on disk
// and their reload, the all-kinds box, and views that never show a drawing
// or colours of a pair they no longer hold.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <memory>
#include <utility>
#include <vector>

#include "app/window/compare_command.h"
#include "app/window/form.h"
#include "window_rig.h"
#include "window_test_support.h"

using namespace selvane;
using namespace selvane::testing;

namespace {

using Rig = WindowRig;

bool AllBlack(const QImage& image) {
    return CountColour(image, 0) == image.width() * image.height();
}

// Any colour of a comparison: matched grey, red of drawing 1, yellow of 2.
bool ShowsComparisonColours(DrawingView* view) {
    const QImage image = view->Picture();
    return CountColour(image, 0x808080) + CountColour(image, 0xFF0000) +
               CountColour(image, 0xFFFF00) >
           0;
}

QAction* Action(const QWidget& form, const char* name) {
    return Control<QAction>(form, name);
}

void MoveOver(DrawingView* view, const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
}

// One wheel notch toward the user over a view (zooms in about the pointer).
void WheelIn(QWidget& form, DrawingView* view, const QPoint& at) {
    const QPoint global = view->mapToGlobal(at);
    QWheelEvent toward(QPointF(form.mapFromGlobal(global)), QPointF(global), QPoint(),
                       QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&form, &toward);
}

bool SameView(const ViewState& a, const ViewState& b) {
    return a.width == b.width && a.height == b.height && a.centre.x == b.centre.x &&
           a.centre.y == b.centre.y;
}

// A converter that takes its time: it waits, then copies the source into the
// output folder as the contract asks (".dxf" for a DWG source).
QString WriteSlowConverter(const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("slow-convert"));
    WriteFile(path,
              "#!/bin/sh\n"
              "sleep 1\n"
              "name=\"$7\"\n"
              "cp \"$1/$7\" \"$2/${name%.*}.dxf\"\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// One line far from SmallDxf's drawing.
QByteArray FarDxf() {
    return "0\nSECTION\n2\nENTITIES\n"
           "0\nLINE\n8\n0\n10\n1000\n20\n1000\n30\n0\n11\n1100\n21\n1050\n31\n0\n"
           "0\nENDSEC\n0\nEOF\n";
}

// A drawing with layers of the given colours (negative: switched off) and
// one line on the given layer.
QByteArray LayeredDxf(const std::vector<std::pair<const char*, int>>& layers,
                      const char* lineLayer) {
    QByteArray rows;
    for (const auto& [name, colour] : layers)
        rows += QByteArray("0\nLAYER\n2\n") + name + "\n70\n0\n62\n" + QByteArray::number(colour) +
                "\n6\nCONTINUOUS\n";
    return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n" +
           QByteArray::number(int(layers.size())) + "\n" + rows +
           "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n" + lineLayer +
           "\n10\n0\n20\n0\n30\n0\n11\n100\n21\n50\n31\n0\n0\nENDSEC\n0\nEOF\n";
}

}  // namespace

class LoadingTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() { qputenv("XDG_CACHE_HOME", QByteArray()); }
    void loadingCommandsWaitWhileAConversionRuns();
    void recentPairWhoseSecondDrawingFailsIsNotCompared();
    void typedPathLoadsOnEnterOrWhenTheFocusLeaves();
    void changedFileIsNamedAndReloadKeepsTheView();
    void hintNamesOnlyKindsTheOptionCompares();
    void newDrawingTwoLeavesNoOldColoursAndOneArea();
    void newDrawingOneTakesDrawingTwoWithItsField();
    void comparisonWithoutDifferencesDescribesNone();
    void resultNamesPropertyAndLayerChanges();
    void wheelZoomShowsTheNewAreaAtOnce();
};

// A conversion processes the window's messages while it waits; no other load
// may replace the slot in the meantime.
void LoadingTest::loadingCommandsWaitWhileAConversionRuns() {
    Rig rig;
    TForm1& f = rig.Open();
    const QString a = rig.File("a.dxf", SmallDxf(0)), b = rig.File("b.dxf", SmallDxf(5)),
                  c = rig.File("c.dxf", SmallDxf(9));
    f.OpenDrawing(1, a);
    f.OpenDrawing(2, b);
    QCOMPARE(f.RecentPairs().size(), 1);
    f.SetConverterPath(WriteSlowConverter(rig.dir.path()));
    const QString dwg = rig.File("plan.dwg", SmallDxf(20));

    bool held = false, opened = true, recent = true, picked = true;
    QTimer::singleShot(300, &f, [&] {
        held = !SpeedButton1(f)->isEnabled() &&
               !Control<QToolButton>(f, "SpeedButton2")->isEnabled() &&
               !Control<QToolButton>(f, "RecentButton")->isEnabled() && Edit1(f)->isReadOnly() &&
               Edit2(f)->isReadOnly() && !Button1(f)->isEnabled() &&
               !Control<QCheckBox>(f, "AllKindsBox")->isEnabled() &&
               !Action(f, "ReloadAction")->isEnabled();
        opened = f.OpenDrawing(2, c);
        recent = f.OpenRecentPair(0);
        picked = !rig.prompts.starts.isEmpty();
        f.SpeedButton2Click();  // asks nothing while the load runs
        picked = !rig.prompts.starts.isEmpty();
        f.ReloadDrawings();
    });
    QVERIFY(f.OpenDrawing(2, dwg));
    QVERIFY(held);
    QVERIFY(!opened);
    QVERIFY(!recent);
    QVERIFY(!picked);
    // The slot holds what its field names, and nothing else was loaded.
    QCOMPARE(Edit2(f)->text(), dwg);
    QCOMPARE(f.drawings.Drawing2.fileName, dwg.toStdString());
    QCOMPARE(static_cast<double>(f.drawings.Drawing2.Lines.at(0).st.x), 20.0);
    QCOMPARE(Edit1(f)->text(), a);
    // Everything is back once the load has ended.
    QVERIFY(SpeedButton1(f)->isEnabled());
    QVERIFY(!Edit2(f)->isReadOnly());
    QVERIFY(Action(f, "ReloadAction")->isEnabled());
    QVERIFY(Button1(f)->isEnabled());
}

// History: the pair's second drawing cannot be converted now; the pair shown
// before must not be compared under the new names.
void LoadingTest::recentPairWhoseSecondDrawingFailsIsNotCompared() {
    Rig rig;
    TForm1& f = rig.Open();
    const QString a = rig.File("a.dxf", SmallDxf(0)), b = rig.File("b.dxf", SmallDxf(5));
    const QString dwg = rig.File("plan.dwg", SmallDxf(20));
    f.SetConverterPath(WriteFakeConverter(rig.dir.path(), rig.dir.filePath("args")));
    f.OpenFromCommandLine({a, dwg}, false);
    f.OpenFromCommandLine({a, b}, true);
    QCOMPARE(rig.prompts.boxes.size(), size_t(1));
    f.SetConverterPath(WriteFakeConverter(rig.dir.path(), rig.dir.filePath("args"), 3));
    QCOMPARE(f.RecentPairs().at(1).drawing2, dwg);
    QVERIFY(!f.OpenRecentPair(1));
    QCOMPARE(Edit1(f)->text(), a);
    QCOMPARE(Edit2(f)->text(), dwg);
    QCOMPARE(f.drawings.Drawing2.RowCount(), size_t(0));
    QVERIFY(f.LoadFailed(2));
    QVERIFY(!Button1(f)->isEnabled());
    f.Button1Click();
    QCOMPARE(rig.prompts.boxes.size(), size_t(1));  // nothing compared
    QVERIFY(!f.ExportReport(rig.dir.filePath("report.html")));
}

void LoadingTest::typedPathLoadsOnEnterOrWhenTheFocusLeaves() {
    Rig rig;
    TForm1& f = rig.Open();
    const QString a = rig.File("a.dxf", SmallDxf(0)), b = rig.File("b.dxf", SmallDxf(5)),
                  c = rig.File("c.dxf", SmallDxf(0));
    f.OpenDrawing(1, a);
    f.OpenDrawing(2, b);
    QVERIFY(Button1(f)->isEnabled());

    // Typed, not yet confirmed: the field no longer names what the slot
    // holds, so there is nothing to compare.
    Edit2(f)->selectAll();
    QTest::keyClicks(Edit2(f), c);
    QCOMPARE(Edit2(f)->text(), c);
    QVERIFY(!Button1(f)->isEnabled());
    f.Button1Click();
    QVERIFY(rig.prompts.boxes.empty());

    QTest::keyClick(Edit2(f), Qt::Key_Return);
    QCOMPARE(f.drawings.Drawing2.fileName, c.toStdString());
    QVERIFY(Button1(f)->isEnabled());
    f.Button1Click();
    QCOMPARE(rig.prompts.boxes.size(), size_t(1));
    QCOMPARE(rig.prompts.boxes[0].text, QString("図面１：0") + QChar(13) + QString("図面２：0"));

    // A path that names no file: said, and nothing is loaded or compared.
    const QString gone = rig.dir.filePath("gone.dxf");
    Edit2(f)->selectAll();
    QTest::keyClicks(Edit2(f), gone);
    QTest::keyClick(Edit2(f), Qt::Key_Enter);
    QCOMPARE(f.PanelText(0), QString("ファイルがありません：") + gone);
    QCOMPARE(f.drawings.Drawing2.fileName, c.toStdString());
    QVERIFY(!Button1(f)->isEnabled());

    // The focus leaving the field loads it too; a relative path is taken
    // from the working folder.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(rig.dir.path());
    Edit2(f)->selectAll();
    QTest::keyClicks(Edit2(f), QStringLiteral("b.dxf"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(Edit2(f), &out);
    QDir::setCurrent(saved);
    QCOMPARE(Edit2(f)->text(), b);
    QCOMPARE(f.drawings.Drawing2.fileName, b.toStdString());
    QVERIFY(Button1(f)->isEnabled());
    // A focus change alone loads nothing again.
    const std::size_t before = f.RecentPairs().size();
    QApplication::sendEvent(Edit2(f), &out);
    QCOMPARE(f.RecentPairs().size(), before);

    // Typing into drawing 1 asks for drawing 2 again, as picking does.
    Edit1(f)->selectAll();
    QTest::keyClicks(Edit1(f), c);
    QTest::keyClick(Edit1(f), Qt::Key_Return);
    QCOMPARE(f.drawings.Drawing1.fileName, c.toStdString());
    QVERIFY(Edit2(f)->text().isEmpty());
    QCOMPARE(f.drawings.Drawing2.RowCount(), size_t(0));
}

void LoadingTest::changedFileIsNamedAndReloadKeepsTheView() {
    Rig rig;
    TForm1& f = rig.Open();
    const QString a = rig.File("a.dxf", SmallDxf(0)), b = rig.File("b.dxf", SmallDxf(5));
    f.OpenDrawing(1, a);
    f.OpenDrawing(2, b);
    f.Button1Click();
    QCOMPARE(rig.prompts.boxes.back().text,
             QString("図面１：1") + QChar(13) + QString("図面２：1"));
    WheelIn(f, Image2(f), QPoint(40, 30));
    const ViewState kept[2] = {f.Views().views[0], f.Views().views[1]};
    QCOMPARE(kept[0].width, 50.0);  // zoomed in from drawing 2's 100

    QAction* reload = Action(f, "ReloadAction");
    QCOMPARE(reload->shortcut(), QKeySequence(Qt::Key_F5));
    QVERIFY(f.actions().contains(reload));  // the key works with the menu closed

    // Drawing 2 is saved again, now equal to drawing 1.
    QVERIFY(WriteFile(b, SmallDxf(0)));
    QTRY_COMPARE(f.PanelText(0), QString("図面２のファイルが変わりました（F5 で読み直します）"));
    // An editor that writes a new file and renames it over the old one.
    const QString fresh = rig.File("a.dxf.new", SmallDxf(0));
    QVERIFY(QFile::remove(a));
    QVERIFY(QFile::rename(fresh, a));
    QTRY_COMPARE(f.PanelText(0),
                 QString("両方の図面のファイルが変わりました（F5 で読み直します）"));

    reload->trigger();
    QCOMPARE(f.PanelText(0), QString("図面を読み直しました"));
    QVERIFY(SameView(f.Views().views[0], kept[0]));
    QVERIFY(SameView(f.Views().views[1], kept[1]));
    QVERIFY(!ShowsComparisonColours(Image1(f)));
    QCOMPARE(static_cast<double>(f.drawings.Drawing2.Lines.at(0).st.x), 0.0);
    QVERIFY(Button1(f)->isEnabled());
    f.Button1Click();
    QCOMPARE(rig.prompts.boxes.back().text,
             QString("図面１：0") + QChar(13) + QString("図面２：0"));

    // Still watched after the rename and the reload.
    QVERIFY(WriteFile(a, SmallDxf(7)));
    QTRY_COMPARE(f.PanelText(0), QString("図面１のファイルが変わりました（F5 で読み直します）"));
}

// The hint below the counts names what the all-kinds comparison would add,
// for the drawings read without it; kinds that neither comparison reads are
// listed, but not promised.
void LoadingTest::hintNamesOnlyKindsTheOptionCompares() {
    const NotCompared hatchAndSolid{{"HATCH", 2}, {"3DSOLID", 1}};
    const NotCompared points{{"POINT", 3}, {"HATCH", 1}};
    const NotCompared solidOnly{{"3DSOLID", 4}};
    const QString hint = QString("（「すべての種類を比較」をオンにすると次も比較します：%1）");
    struct Case {
        const NotCompared* left1;
        const NotCompared* left2;
        KindScope kinds1, kinds2;
        QString lastLine;  // empty: no hint, the last line names a drawing's kinds
        int lines;
    };
    const NotCompared none;
    const Case cases[] = {
        {&hatchAndSolid, &points, KindScope::Compared, KindScope::Compared,
         hint.arg("HATCH, POINT"), 5},
        {&solidOnly, &none, KindScope::Compared, KindScope::Compared, QString(), 3},
        {&hatchAndSolid, &points, KindScope::All, KindScope::All, QString(), 4},
        {&hatchAndSolid, &points, KindScope::All, KindScope::Compared, hint.arg("HATCH, POINT"), 5},
        {&none, &none, KindScope::Compared, KindScope::Compared, QString(), 2},
    };
    for (const Case& c : cases) {
        const QStringList lines =
            CompareCommand::ResultText(1, 2, *c.left1, *c.left2, c.kinds1, c.kinds2)
                .split(QChar(13));
        QCOMPARE(lines.size(), c.lines);
        QCOMPARE(lines[0], QString("図面１：1"));
        if (!c.lastLine.isEmpty())
            QCOMPARE(lines.last(), c.lastLine);
        else
            QVERIFY(!lines.last().contains("すべての種類"));
    }
    const QStringList solid = CompareCommand::ResultText(0, 0, solidOnly, none).split(QChar(13));
    QCOMPARE(solid.last(), QString("図面１で比較しなかった図形：3DSOLID 4"));
}

// After a comparison, a new drawing 2: view 1 loses the comparison's colours
// and both views show drawing 2's area.
void LoadingTest::newDrawingTwoLeavesNoOldColoursAndOneArea() {
    Rig rig;
    TForm1& f = rig.Open();
    const QString a = rig.File("a.dxf", SmallDxf(0)), b = rig.File("b.dxf", SmallDxf(5)),
                  far = rig.File("far.dxf", FarDxf());
    f.OpenDrawing(1, a);
    f.OpenDrawing(2, b);
    f.Button1Click();
    QVERIFY(ShowsComparisonColours(Image1(f)));
    QCOMPARE(StaticText1(f)->text(), QString("1/1"));

    QVERIFY(f.OpenDrawing(2, far));
    QVERIFY(!ShowsComparisonColours(Image1(f)));
    QVERIFY(!ShowsComparisonColours(Image2(f)));
    QVERIFY(SameView(f.Views().views[0], f.Views().views[1]));
    QCOMPARE(static_cast<double>(f.Views().views[0].centre.x), 1050.0);
    // Drawing 1 lies outside drawing 2's area: view 1 shows nothing of it,
    // as view 2 would.
    QVERIFY(AllBlack(Image1(f)->Picture()));
    // No counter or list of the old pair is left to step through.
    QVERIFY(StaticText1(f)->text().isEmpty());
    QVERIFY(f.drawings.Drawing1Diffs.empty());
    f.SpeedButton5Click();
    QVERIFY(f.PanelText(0).isEmpty());
}

void LoadingTest::newDrawingOneTakesDrawingTwoWithItsField() {
    Rig rig;
    TForm1& f = rig.Open();
    const QString a = rig.File("a.dxf", SmallDxf(0)), b = rig.File("b.dxf", SmallDxf(5));
    f.OpenDrawing(1, a);
    f.OpenDrawing(2, b);
    f.Button1Click();
    QVERIFY(f.OpenDrawing(1, b));
    QVERIFY(Edit2(f)->text().isEmpty());
    QVERIFY(AllBlack(Image2(f)->Picture()));
    QCOMPARE(f.drawings.Drawing2.RowCount(), size_t(0));
    QVERIFY(!ShowsComparisonColours(Image1(f)));
    QVERIFY(!Button1(f)->isEnabled());

    // A failed drawing 1 keeps drawing 2 and its field, in its own colours.
    f.OpenDrawing(2, a);
    f.Button1Click();
    QVERIFY(ShowsComparisonColours(Image2(f)));
    QDir().mkpath(rig.dir.filePath("folder.dxf"));
    QVERIFY(!f.OpenDrawing(1, rig.dir.filePath("folder.dxf")));
    QCOMPARE(Edit2(f)->text(), a);
    QVERIFY(!ShowsComparisonColours(Image2(f)));
    QVERIFY(!AllBlack(Image2(f)->Picture()));
}

// Comparing again with a tolerance that matches everything: panel 0 no longer
// describes the difference the first comparison showed.
void LoadingTest::comparisonWithoutDifferencesDescribesNone() {
    Rig rig;
    TForm1& f = rig.Open();
    f.OpenDrawing(1, rig.File("a.dxf", SmallDxf(0)));
    f.OpenDrawing(2, rig.File("b.dxf", SmallDxf(5)));
    f.Button1Click();
    QCOMPARE(f.PanelText(0), QString("0:0:55.0,25.0"));
    Edit4(f)->setText("10");
    f.Button1Click();
    QCOMPARE(rig.prompts.boxes.back().text,
             QString("図面１：0") + QChar(13) + QString("図面２：0"));
    QVERIFY(f.PanelText(0).isEmpty());
}

// A line moved to another layer and a layer switched off leave the geometry
// counts at nought; the result says what changed all the same.
void LoadingTest::resultNamesPropertyAndLayerChanges() {
    Rig rig;
    TForm1& f = rig.Open();
    const QString counts = QString("図面１：0") + QChar(13) + QString("図面２：0");
    f.OpenDrawing(1, rig.File("a.dxf", LayeredDxf({{"A", 1}, {"B", 3}, {"C", 5}}, "A")));
    f.OpenDrawing(2, rig.File("b.dxf", LayeredDxf({{"A", 1}, {"B", 3}, {"C", -5}}, "B")));
    f.Button1Click();
    QCOMPARE(rig.prompts.boxes.back().text,
             counts + QChar(13) + "属性の変更：1" + QChar(13) + "画層の変更：1（C）");

    // More than a few changed layers: the first names, then an ellipsis.
    f.OpenDrawing(1, rig.File("c.dxf", LayeredDxf({{"A", 1}, {"C", 2}, {"D", 3}, {"E", 4}}, "A")));
    f.OpenDrawing(
        2,
        rig.File("d.dxf", LayeredDxf({{"A", 1}, {"C", -2}, {"D", -3}, {"E", -4}, {"F", 6}}, "A")));
    f.Button1Click();
    QCOMPARE(rig.prompts.boxes.back().text, counts + QChar(13) + "画層の変更：4（C, D, E…）");

    // The same drawing twice: the counts alone.
    f.OpenDrawing(2, rig.File("e.dxf", LayeredDxf({{"A", 1}, {"C", 2}, {"D", 3}, {"E", 4}}, "A")));
    f.Button1Click();
    QCOMPARE(rig.prompts.boxes.back().text, counts);
}

// Panel 1 gives the area's width and height; a wheel step, a zoom key or a
// band changes the area and the panel with it, before the pointer moves.
void LoadingTest::wheelZoomShowsTheNewAreaAtOnce() {
    Rig rig;
    TForm1& f = rig.Open();
    f.OpenDrawing(1, rig.File("a.dxf", SmallDxf(0)));
    f.OpenDrawing(2, rig.File("b.dxf", SmallDxf(5)));
    const QPoint at(40, 30);
    MoveOver(Image2(f), at);
    const QString fitted = f.PanelText(1);
    QVERIFY(fitted.startsWith("W= "));
    WheelIn(f, Image2(f), at);
    const QString zoomed = f.PanelText(1);
    QVERIFY(zoomed != fitted);
    MoveOver(Image2(f), at + QPoint(1, 1));
    QCOMPARE(f.PanelText(1), zoomed);

    // The same for the zoom keys and a rubber-band zoom.
    Action(f, "ZoomInAction")->trigger();
    const QString keyed = f.PanelText(1);
    QVERIFY(keyed != zoomed);
    MoveOver(Image2(f), at);
    QCOMPARE(f.PanelText(1), keyed);
    f.Image2MouseDown(Qt::LeftButton, 10, 10);
    f.Image2MouseUp(Qt::LeftButton, 40, 30);
    const QString banded = f.PanelText(1);
    QVERIFY(banded != keyed);
    MoveOver(Image2(f), at);
    QCOMPARE(f.PanelText(1), banded);
}

QTEST_MAIN(LoadingTest)
#include "loading_test.moc"
