// The whole window, offscreen, driven through its handlers: settings read and
// written, the pickers and their rules, compare and stop, the counters, the
// loading pipeline with a converter and its failures, resizing, drops and the
// command line.
#include "app/window/form.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <array>
#include <memory>

#include "app/window/converter_call.h"
#include "app/window/drawing_view.h"
#include "normalise/blocks.h"
#include "tests/converter/dwg_support.h"
#include "window_rig.h"
#include "window_test_support.h"

using namespace selvane;
using namespace selvane::testing;

namespace {

using Rig = WindowRig;

QImage PictureOf(DrawingView* view) {
    return view->Picture().copy();
}

// A pointer move over a view, delivered even when the pointer is already there.
void MoveOver(DrawingView* view, const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
}

bool AllBlack(const QImage& image) {
    return CountColour(image, 0) == image.width() * image.height();
}

// Two drawings whose line differs and whose circle matches.
QByteArray DrawingA() {
    return SmallDxf(0);
}
QByteArray DrawingB() {
    return SmallDxf(5);
}

TDiffAry Diff(int typ, int idx, double x, double y, const char* mes = "") {
    TDiffAry d;
    d.typ = static_cast<int16>(typ);
    d.idx = idx;
    d.pt = {x, y, 0};
    d.mes = mes;
    return d;
}

}  // namespace

class FormTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() { qputenv("XDG_CACHE_HOME", QByteArray()); }
    void startsFromDefaultsAndWritesAllKeys();
    void readsTheToleranceAndWritesWhatWasTyped();
    void toleranceThatIsNotANumberKeepsTheLastOne();
    void resultNamesWhatIsLeftOutUntilAllKindsAreCompared();
    void pickersOfferDxfOnlyWithoutAConverter();
    void pickingDrawingOneAsksForDrawingTwoAgain();
    void cancelledPickChangesOnlyTheCompareButton();
    void converterPickerSetsThePathTypingDoesNot();
    void bundledConverterIsUsedWhenTheSettingsNameNone();
    void compareColoursTheViewsAndReportsTheCounts();
    void stopEndsTheComparisonAndKeepsTheViews();
    void countersWrapAroundInBothDirections();
    void selectingAKindWithoutDifferencesShowsZero();
    void dwgGoesThroughTheConverterAndItsCopyIsDeleted();
    void aCopyLyingThereIsNeverTakenForTheConversion();
    void hangingConverterIsStoppedAtTheTimeLimit();
    void converterMessagesAreShown();
    void userFileInTheProgramFolderIsNeverDeleted();
    void converterWithoutCopyShowsItsExitStatus();
    void dwgThroughTheBundledConverterShowsItsPicture();
    void brokenFileIsReportedAndLoadsWhatCameBefore();
    void unreadableDrawingLeavesItsSlotEmptyAndFailed_data();
    void unreadableDrawingLeavesItsSlotEmptyAndFailed();
    void loadThatRunsOutOfMemoryShowsTheReadError();
    void fileWithoutDxfIsAReadError();
    void fileCutShortIsReportedAndLoadsWhatItHolds();
    void failedBlockExpansionIsReportedAndLoadsWhatWasPlaced();
    void loadingDrawingTwoGivesBothViewsItsArea();
    void wheelOverAViewZoomsBothAboutThePointer();
    void wheelOutsideTheViewsChangesNothing();
    void resizedPanelResizesBothViews();
    void redrawAtTheLoadedViewGivesTheLoadedPicture();
    void redrawsShowComparisonColoursOnlyAfterAComparison_data();
    void redrawsShowComparisonColoursOnlyAfterAComparison();
    void moveAfterALoadDrawsOneCrosshair_data();
    void moveAfterALoadDrawsOneCrosshair();
    void backAndForwardButtonsChangeNoView();
    void droppedFilesLoadIntoTheirView();
    void commandLineLoadsAndCompares();
    void missingFileIsNamedInTheStatusBar_data();
    void missingFileIsNamedInTheStatusBar();
    void sizeFoldersAndRecentPairsSurviveARestart();
    void recentPairMenuOpensBothDrawings();
};

void FormTest::startsFromDefaultsAndWritesAllKeys() {
    Rig rig;
    TForm1& f = rig.Open();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QCOMPARE(f.pos(), QPoint((screen.width() - f.width()) / 2, (screen.height() - f.height()) / 2));
    QCOMPARE(Edit4(f)->text(), QString("0.100"));
    QVERIFY(Edit3(f)->text().isEmpty());
    QVERIFY(Edit1(f)->text().isEmpty() && Edit2(f)->text().isEmpty());
    QVERIFY(!Button1(f)->isEnabled());
    QVERIFY(!Button2(f)->isEnabled());
    QCOMPARE(f.windowTitle(), QString("Selvane Ver.2024.03.17"));
    QCOMPARE(Button1(f)->text(), QString("比較"));
    QCOMPARE(Button2(f)->text(), QString("中止"));
    QCOMPARE(ComboBox1(f)->count(), 4);
    QCOMPARE(ComboBox2(f)->itemText(3), QString("TEXT"));
    QVERIFY(!QFileInfo::exists(rig.paths.settingsFile));  // nothing written before the close
    f.move(33, 44);
    f.close();
    QSettings ini(rig.paths.settingsFile, QSettings::IniFormat);
    QCOMPARE(ini.value("Form/Left").toInt(), 33);
    QCOMPARE(ini.value("Form/Top").toInt(), 44);
    QVERIFY(ini.contains("Teigha/ExePath"));
    QCOMPARE(ini.value("Param/g_faz").toString(), QString("0.1"));
}

void FormTest::readsTheToleranceAndWritesWhatWasTyped() {
    Rig rig;
    WriteFile(rig.paths.settingsFile,
              "[Form]\nLeft=5\nTop=6\n[Param]\ng_faz=0.5\n"
              "[Teigha]\nExePath=/nowhere/conv\n");
    TForm1& f = rig.Open();
    QCOMPARE(f.pos(), QPoint(5, 6));
    QCOMPARE(Edit4(f)->text(), QString("0.500"));
    QCOMPARE(Edit3(f)->text(), QString("/nowhere/conv"));
    QCOMPARE(f.ConverterPath(), QString("/nowhere/conv"));
    Edit4(f)->setText("2");
    f.close();
    QSettings ini(rig.paths.settingsFile, QSettings::IniFormat);
    QCOMPARE(ini.value("Param/g_faz").toString(), QString("2"));
    QCOMPARE(ini.value("Teigha/ExePath").toString(), QString("/nowhere/conv"));
}

void FormTest::toleranceThatIsNotANumberKeepsTheLastOne() {
    Rig rig;
    WriteFile(rig.paths.settingsFile, "[Param]\ng_faz=0.25\n");
    TForm1& f = rig.Open();
    Edit4(f)->setText("abc");
    f.close();
    QSettings ini(rig.paths.settingsFile, QSettings::IniFormat);
    QCOMPARE(ini.value("Param/g_faz").toString(), QString("0.25"));
}

void FormTest::pickersOfferDxfOnlyWithoutAConverter() {
    Rig rig;
    TForm1& f = rig.Open();
    f.SpeedButton1Click();
    f.SetConverterPath(rig.dir.filePath("no-such-converter"));
    f.SpeedButton2Click();
    f.SetConverterPath(WriteFakeConverter(rig.dir.path(), rig.dir.filePath("args")));
    f.SpeedButton1Click();
    QCOMPARE(rig.prompts.filters.size(), size_t(3));
    QCOMPARE(rig.prompts.filters[0].label, QString("DXF"));
    QCOMPARE(rig.prompts.filters[1].label, QString("DXF"));
    QCOMPARE(rig.prompts.filters[2].label, QString("DWG/DXF"));
}

void FormTest::pickingDrawingOneAsksForDrawingTwoAgain() {
    Rig rig;
    TForm1& f = rig.Open();
    const QString a = rig.File("a.dxf", DrawingA()), b = rig.File("b.dxf", DrawingB());
    rig.Pick(1, a);
    QCOMPARE(Edit1(f)->text(), a);
    QVERIFY(!Button1(f)->isEnabled());
    rig.Pick(2, b);
    QVERIFY(Button1(f)->isEnabled());
    QCOMPARE(f.drawings.Drawing2.Lines.size(), size_t(1));
    // Picking drawing 2 again leaves drawing 1 as it is.
    rig.Pick(2, b);
    QCOMPARE(Edit1(f)->text(), a);
    QCOMPARE(f.drawings.Drawing1.Lines.size(), size_t(1));
    // A new drawing 1 empties drawing 2's field: compare waits for it.
    rig.Pick(1, a);
    QVERIFY(Edit2(f)->text().isEmpty());
    QVERIFY(!Button1(f)->isEnabled());
    QVERIFY(rig.prompts.boxes.empty());
}

void FormTest::cancelledPickChangesOnlyTheCompareButton() {
    Rig rig;
    TForm1& f = rig.Open();
    const QString a = rig.File("a.dxf", DrawingA()), b = rig.File("b.dxf", DrawingB());
    rig.Pick(1, a);
    rig.Pick(2, b);
    f.SetPanelText(0, "old notice");
    QFile::remove(b);  // drawing 2's file went away meanwhile
    rig.Pick(1, QString());
    QCOMPARE(Edit1(f)->text(), a);
    QCOMPARE(Edit2(f)->text(), b);
    QVERIFY(!Button1(f)->isEnabled());
    QVERIFY(f.PanelText(0).isEmpty());
}

void FormTest::converterPickerSetsThePathTypingDoesNot() {
    Rig rig;
    TForm1& f = rig.Open();
    const QString conv = WriteFakeConverter(rig.dir.path(), rig.dir.filePath("args"));
    rig.prompts.answers << conv;
    f.SpeedButton3Click();
    QCOMPARE(rig.prompts.filters.back().label, QString("EXE"));
    QVERIFY(rig.prompts.filters.back().executablesOnly);
    QCOMPARE(Edit3(f)->text(), conv);
    QCOMPARE(f.ConverterPath(), conv);
    Edit3(f)->setText("/typed/by/hand");
    QCOMPARE(f.ConverterPath(), conv);
    f.SpeedButton3Click();  // cancelled
    QCOMPARE(f.ConverterPath(), conv);
    f.close();
    QSettings ini(rig.paths.settingsFile, QSettings::IniFormat);
    QCOMPARE(ini.value("Teigha/ExePath").toString(), conv);
}

void FormTest::bundledConverterIsUsedWhenTheSettingsNameNone() {
    Rig rig;
    const QString bundled = WriteFakeConverter(rig.dir.path(), rig.dir.filePath("args"));
    TForm1& f = rig.Open(bundled);
    QVERIFY(f.ConverterPath().isEmpty());
    QCOMPARE(f.EffectiveConverter(), bundled);
    QCOMPARE(Edit3(f)->placeholderText(), bundled);
    f.SpeedButton1Click();
    QCOMPARE(rig.prompts.filters.back().label, QString("DWG/DXF"));
    // The setting stays empty, so a moved program finds its converter again.
    f.close();
    QSettings ini(rig.paths.settingsFile, QSettings::IniFormat);
    QVERIFY(ini.value("Teigha/ExePath").toString().isEmpty());
}

void FormTest::compareColoursTheViewsAndReportsTheCounts() {
    Rig rig;
    TForm1& f = rig.Open();
    rig.Pick(1, rig.File("a.dxf", DrawingA()));
    rig.Pick(2, rig.File("b.dxf", DrawingB()));
    bool pickersHeldBack = false;
    QTimer::singleShot(0, &f, [&] { pickersHeldBack = !SpeedButton1(f)->isEnabled(); });
    f.Button1Click();
    QVERIFY(pickersHeldBack);
    QVERIFY(SpeedButton1(f)->isEnabled());
    QCOMPARE(rig.prompts.boxes.size(), size_t(1));
    QCOMPARE(rig.prompts.boxes[0].caption, QString("比較結果"));
    QCOMPARE(rig.prompts.boxes[0].text, QString("図面１：1") + QChar(13) + QString("図面２：1"));
    QCOMPARE(StaticText1(f)->text(), QString("1/1"));
    QCOMPARE(StaticText2(f)->text(), QString("1/1"));
    QVERIFY(Button1(f)->isEnabled());
    QVERIFY(!Button2(f)->isEnabled());
    QCOMPARE(ProgressBar1(f)->value(), 0);
    // The circle matched (grey), the lines did not (red / yellow).
    const QImage one = PictureOf(Image1(f)), two = PictureOf(Image2(f));
    QVERIFY(CountColour(one, 0x808080) > 0);
    QVERIFY(CountColour(one, 0xFF0000) > 0);
    QVERIFY(CountColour(two, 0x808080) > 0);
    QVERIFY(CountColour(two, 0xFFFF00) > 0);
    QCOMPARE(CountColour(two, 0xFF0000), 0);
    one.save(QDir::temp().filePath("selvane_form_compared.png"));  // to look at
    // Drawing 2's first LINE difference is centred last: the line's midpoint.
    QCOMPARE(static_cast<double>(f.Views().views[1].centre.x), 55.0);
    QCOMPARE(f.PanelText(0), QString("0:0:55.0,25.0"));
    // Comparing again gives the same lists.
    f.Button1Click();
    QCOMPARE(rig.prompts.boxes.back().text, rig.prompts.boxes[0].text);
}

void FormTest::stopEndsTheComparisonAndKeepsTheViews() {
    Rig rig;
    TForm1& f = rig.Open();
    rig.Pick(1, rig.File("a.dxf", DrawingA()));
    rig.Pick(2, rig.File("b.dxf", DrawingB()));
    const QImage before1 = PictureOf(Image1(f)), before2 = PictureOf(Image2(f));
    bool stopEnabled = false;
    // Runs inside the comparison's first progress step.
    QTimer::singleShot(0, &f, [&] {
        stopEnabled = Button2(f)->isEnabled();
        f.Button2Click();
    });
    f.Button1Click();
    QVERIFY(stopEnabled);
    QCOMPARE(rig.prompts.boxes.size(), size_t(1));
    QCOMPARE(rig.prompts.boxes[0].caption, QString("情報"));
    QCOMPARE(rig.prompts.boxes[0].text, QString("中止しました．"));
    QVERIFY(f.drawings.Drawing1Diffs.empty());
    QVERIFY(f.drawings.Drawing2Diffs.empty());
    QVERIFY(!f.drawings.CompareRunning);
    QCOMPARE(PictureOf(Image1(f)), before1);
    QCOMPARE(PictureOf(Image2(f)), before2);
    QCOMPARE(StaticText1(f)->text(), QString("0/0"));
    QVERIFY(Button1(f)->isEnabled());
    QVERIFY(!Button2(f)->isEnabled());
    QVERIFY(SpeedButton1(f)->isEnabled());
}

void FormTest::countersWrapAroundInBothDirections() {
    Rig rig;
    TForm1& f = rig.Open();
    auto& d1 = f.drawings.Drawing1Diffs;
    d1 = {Diff(0, 0, 1, 1), Diff(0, 1, 2, 2), Diff(0, 2, 3, 3)};
    for (int i = 0; i < 5; ++i) d1.push_back(Diff(1, i, 10 + i, -6.78));
    d1[4].pt = {12.345, -6.78, 0};
    ComboBox1(f)->setCurrentIndex(1);
    f.ComboBox1Change();
    QCOMPARE(StaticText1(f)->text(), QString("1/5"));
    QCOMPARE(f.PanelText(0), QString("1:0:10.0,-6.8"));
    QStringList seen;
    for (int i = 0; i < 5; ++i) {
        SpeedButton5(f)->click();
        seen << StaticText1(f)->text();
    }
    QCOMPARE(seen, (QStringList{"2/5", "3/5", "4/5", "5/5", "1/5"}));
    SpeedButton4(f)->click();
    QCOMPARE(StaticText1(f)->text(), QString("5/5"));
    SpeedButton4(f)->click();
    SpeedButton4(f)->click();
    SpeedButton4(f)->click();  // 2/5: list position 4, idx 1 at (12.345, -6.78)
    QCOMPARE(StaticText1(f)->text(), QString("2/5"));
    QCOMPARE(f.PanelText(0), QString("1: 1: 12.3, -6.8"));
    QCOMPARE(f.PanelText(2), QString("X= 12.3, Y= -6.8"));
    QCOMPARE(static_cast<double>(f.Views().views[0].centre.x), 12.345);
    QCOMPARE(static_cast<double>(f.Views().views[1].centre.x), 12.345);
    // A counter that is not "n/m" makes the buttons do nothing.
    StaticText1(f)->setText("x");
    SpeedButton5(f)->click();
    QCOMPARE(StaticText1(f)->text(), QString("x"));
}

void FormTest::selectingAKindWithoutDifferencesShowsZero() {
    Rig rig;
    TForm1& f = rig.Open();
    f.drawings.Drawing2Diffs = {Diff(3, 0, 10, 10, "A1")};
    f.drawings.Drawing1Diffs = {Diff(3, 0, 10.5, 9.6, "a1")};
    f.SetPanelText(0, "kept");
    ComboBox2(f)->setCurrentIndex(2);
    f.ComboBox2Change();
    QCOMPARE(StaticText2(f)->text(), QString("0/0"));
    QCOMPARE(f.PanelText(0), QString("kept"));
    SpeedButton7(f)->click();
    QCOMPARE(StaticText2(f)->text(), QString("0/0"));
    // TEXT: the counterpart text of drawing 1 shows in view 1 at the same time.
    ComboBox2(f)->setCurrentIndex(3);
    f.ComboBox2Change();
    QCOMPARE(StaticText2(f)->text(), QString("1/1"));
    QCOMPARE(f.PanelText(3), QString("A1"));
}

void FormTest::dwgGoesThroughTheConverterAndItsCopyIsDeleted() {
    Rig rig;
    TForm1& f = rig.Open();
    const QString record = rig.dir.filePath("args.txt");
    f.SetConverterPath(WriteFakeConverter(rig.dir.path(), record));
    QDir().mkpath(rig.dir.filePath("plans"));
    const QString dwg = rig.File("plans/plan.DWG", DrawingA());
    rig.Pick(1, dwg);
    const QStringList args = QString::fromUtf8(ReadFile(record)).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(args.size(), 7);
    QCOMPARE(args.mid(2), (QStringList{"ACAD2000", "DXF", "0", "0", "plan.DWG"}));
    QCOMPARE(args[0], rig.dir.filePath("plans"));
    // A private folder of this conversion's own ...
    QVERIFY2(args[1].startsWith(QDir::tempPath() + "/selvane-"), qPrintable(args[1]));
    QCOMPARE(f.drawings.Drawing1.Lines.size(), size_t(1));
    QVERIFY(!AllBlack(PictureOf(Image1(f))));
    // ... gone with the copy once it was read; the user's file stays.
    QVERIFY(!QFileInfo::exists(args[1]));
    QVERIFY(QFileInfo::exists(dwg));
    QVERIFY(f.PanelText(0).isEmpty());
    QVERIFY(rig.prompts.boxes.empty());
}

void FormTest::aCopyLyingThereIsNeverTakenForTheConversion() {
    Rig rig;
    TForm1& f = rig.Open();
    const QString record = rig.dir.filePath("args.txt");
    f.SetConverterPath(WriteFakeConverter(rig.dir.path(), record));
    // A stale copy of another drawing under the name the copy would have,
    // in the program's folder and in the temporary folder.
    const QString dwg = rig.File("plan.dwg", DrawingA());
    const QString stale[] = {QDir(rig.paths.outputFolder).filePath("plan.dxf"),
                             QDir(QDir::tempPath()).filePath("plan.dxf")};
    const bool tempHadOne = QFileInfo::exists(stale[1]);
    for (const QString& file : stale)
        if (!tempHadOne || file != stale[1]) WriteFile(file, DrawingB());
    QVERIFY(f.OpenDrawing(2, dwg));
    QVERIFY(QFileInfo::exists(record));  // converted afresh
    QCOMPARE(f.drawings.Drawing2.Lines.size(), size_t(1));
    QCOMPARE(static_cast<double>(f.drawings.Drawing2.Lines[0].st.x), 0.0);  // the DWG's own line
    // Not made by this load: not ours to delete.
    QVERIFY(QFileInfo::exists(stale[0]));
    if (!tempHadOne) QFile::remove(stale[1]);
}

// A converter that never ends is stopped at the settings file's time limit,
// with what it started, and the slot is marked failed.
void FormTest::hangingConverterIsStoppedAtTheTimeLimit() {
    Rig rig;
    TForm1& f = rig.Open();
    WriteFile(rig.paths.settingsFile, "[Teigha]\nTimeoutSeconds=1\n");
    const QString conv = rig.File("hang", "#!/bin/sh\necho 0 > \"$2/plan.dxf\"\nsleep 30\n");
    QFile::setPermissions(conv, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    f.SetConverterPath(conv);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!f.OpenDrawing(1, rig.File("plan.dwg", DrawingA())));
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(f.PanelText(0), QString("変換プログラムが 1 秒で終わらなかったので止めました"));
    QCOMPARE(f.drawings.Drawing1.RowCount(), size_t(0));
    QVERIFY(f.LoadFailed(1));
}

// What the converter said reaches the status bar: why it failed, and its
// warnings about a copy it made.
void FormTest::converterMessagesAreShown() {
    Rig rig;
    TForm1& f = rig.Open();
    const QString fails =
        rig.File("fails",
                 "#!/bin/sh\necho 'selvane-convert: DWG version AC1009 (R12 or older) "
                 "is not supported' >&2\nexit 4\n");
    const QString warns =
        rig.File("warns",
                 "#!/bin/sh\ncp \"$1/$7\" \"$2/${7%.*}.dxf\"\n"
                 "echo \"selvane-convert: warning: 9 damaged text value(s) cut short\" >&2\n");
    for (const QString& exe : {fails, warns})
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString dwg = rig.File("plan.dwg", DrawingA());
    f.SetConverterPath(fails);
    QVERIFY(!f.OpenDrawing(1, dwg));
    QCOMPARE(f.PanelText(0), QString("変換できませんでした（終了コード 4）：DWG version AC1009 "
                                     "(R12 or older) is not supported"));
    f.SetConverterPath(warns);
    QVERIFY(f.OpenDrawing(1, dwg));
    QCOMPARE(f.PanelText(0), QString("9 damaged text value(s) cut short"));
    QVERIFY(rig.prompts.boxes.empty());
    // ... and the comparison's result names them, under the drawing they concern.
    QVERIFY(f.OpenDrawing(2, rig.File("b.dxf", DrawingB())));
    Button1(f)->click();
    QCOMPARE(rig.prompts.boxes.size(), size_t(1));
    QCOMPARE(rig.prompts.boxes[0].caption, QString("比較結果"));
    QVERIFY2(rig.prompts.boxes[0].text.endsWith(QString(QChar(13)) +
                                                "図面１の変換：9 damaged text value(s) cut short"),
             qPrintable(rig.prompts.boxes[0].text));

    // Under a limit of the address space, the DWG reader's failure is named
    // as running out of memory, not as the runtime's dump.
    const QString dump = rig.File(
        "dump", "#!/bin/sh\necho 'selvane-convert: ps.ioctl_tcgets){var termios=1}' >&2\nexit 5\n");
    QFile::setPermissions(dump, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    f.SetConverterPath(dump);
    rlimit before{};
    QCOMPARE(::getrlimit(RLIMIT_AS, &before), 0);
    rlimit limited = before;
    limited.rlim_cur = rlim_t{1} << 60;  // finite, yet no limit in practice
    if (before.rlim_cur == RLIM_INFINITY) QCOMPARE(::setrlimit(RLIMIT_AS, &limited), 0);
    const bool loaded = f.OpenDrawing(1, dwg);
    const long long mib = AddressSpaceLimitMiB();
    ::setrlimit(RLIMIT_AS, &before);
    QVERIFY(!loaded);
    QCOMPARE(f.PanelText(0), QString("変換できませんでした（終了コード 5）：DWG の読み込みで"
                                     "メモリーが足りなくなりました（アドレス空間の上限 %1 MiB）")
                                 .arg(mib));
}

void FormTest::userFileInTheProgramFolderIsNeverDeleted() {
    Rig rig;
    TForm1& f = rig.Open();
    const QString record = rig.dir.filePath("args.txt");
    f.SetConverterPath(WriteFakeConverter(rig.dir.path(), record));
    // A DXF-named file that holds DWG data, lying in the program folder: its
    // copy would be the file itself.
    const QString mine = QDir(rig.paths.outputFolder).filePath("mine.dxf");
    WriteFile(mine, "AC1015 and then binary data");
    rig.Pick(1, mine);
    // The converter writes into a folder of its own, never over the file.
    const QStringList args = QString::fromUtf8(ReadFile(record)).split('\n', Qt::SkipEmptyParts);
    QVERIFY(args.size() == 7 && args[1] != QDir::cleanPath(rig.paths.outputFolder));
    QCOMPARE(ReadFile(mine), QByteArray("AC1015 and then binary data"));
    // An ordinary drawing in the program folder survives its pick too.
    const QString plain = QDir(rig.paths.outputFolder).filePath("plain.dxf");
    WriteFile(plain, DrawingA());
    rig.Pick(2, plain);
    QVERIFY(QFileInfo::exists(plain));
    QVERIFY(QFileInfo::exists(mine));
}

void FormTest::converterWithoutCopyShowsItsExitStatus() {
    Rig rig;
    TForm1& f = rig.Open();
    rig.Pick(1, rig.File("a.dxf", DrawingA()));
    const QImage before = PictureOf(Image1(f));
    f.SetConverterPath(WriteFakeConverter(rig.dir.path(), rig.dir.filePath("args"), 4));
    const QString dwg = rig.File("broken.dwg", "AC1018 truncated");
    rig.Pick(1, dwg);
    QCOMPARE(f.PanelText(0), QString("変換できませんでした（終了コード 4）"));
    QVERIFY(AllBlack(PictureOf(Image1(f))));
    QVERIFY(before != PictureOf(Image1(f)));
    // The slot holds nothing, not the drawing it held before.
    QCOMPARE(f.drawings.Drawing1.RowCount(), size_t(0));
    QVERIFY(f.LoadFailed(1));
    QVERIFY(rig.prompts.boxes.empty());
    // A converter that cannot start says so.
    const QString notExe = rig.File("not-exe", "x");
    f.SetConverterPath(notExe);
    rig.Pick(1, dwg);
    QCOMPARE(rig.prompts.boxes.size(), size_t(1));
    QCOMPARE(rig.prompts.boxes[0].text, QString("起動に失敗しました．"));
}

void FormTest::dwgThroughTheBundledConverterShowsItsPicture() {
    const QString dwg = QDir(SELVANE_CORPUS_DIR).filePath("dwg/acadsharp_sample_AC1015.dwg");
    if (!QFileInfo::exists(dwg)) QSKIP("the corpus is not there");
    std::string noDwg;
    if (!selvane::test::DwgSupportInstalled(noDwg)) QSKIP(noDwg.c_str());
    Rig rig;
    const QString bundled = BundledConverterPath(rig.paths.programFolder);
    if (bundled.isEmpty()) QSKIP("the bundled converter is not built");
    TForm1& f = rig.Open(bundled);
    rig.Pick(1, dwg);
    // The converter's warnings about the copy are shown.
    QVERIFY2(f.PanelText(0).startsWith("4 damaged text value(s) cut short in the DWG reader's "
                                       "output"),
             qPrintable(f.PanelText(0)));
    QVERIFY(rig.prompts.boxes.empty());
    QVERIFY(f.drawings.Drawing1.RowCount() > 0);
    QVERIFY(!AllBlack(PictureOf(Image1(f))));
    // No copy is left in the program's own folder.
    QVERIFY(QDir(rig.paths.outputFolder).entryList({"*.dxf"}, QDir::Files).isEmpty());
}

void FormTest::brokenFileIsReportedAndLoadsWhatCameBefore() {
    Rig rig;
    TForm1& f = rig.Open();
    // A line, then a coordinate that is not a number.
    const QString bad =
        rig.File("bad.dxf",
                 "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n"
                 "0\nLINE\n8\n0\n10\nabc\n20\n0\n0\nENDSEC\n0\nEOF\n");
    rig.Pick(1, bad);
    QCOMPARE(rig.prompts.boxes.size(), size_t(1));
    QCOMPARE(rig.prompts.boxes[0].caption, QString("DxfReport"));
    QCOMPARE(Edit1(f)->text(), bad);
    QVERIFY(!f.drawings.Drawing1.Lines.empty());
}

void FormTest::unreadableDrawingLeavesItsSlotEmptyAndFailed_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("readErrorBox");  // else a notice in the status bar
    for (int slot : {2, 1}) {
        const QByteArray n = QByteArray::number(slot);
        QTest::newRow("folder named .dxf, " + n) << "folder" << slot << true;
        QTest::newRow("pipe, " + n) << "fifo" << slot << true;
        QTest::newRow("device, " + n) << "device" << slot << true;
        QTest::newRow("no read permission, " + n) << "no permission" << slot << true;
        QTest::newRow("dwg without converter, " + n) << "dwg" << slot << false;
        QTest::newRow("dwg, converter fails, " + n) << "converter fails" << slot << false;
        QTest::newRow("dwg, converter crashes, " + n) << "converter crashes" << slot << false;
    }
}

// A drawing that cannot be read is never compared as an empty drawing or as
// the slot's last one: the slot is emptied and marked, the compare button
// waits for a drawing that loads, and the other view loses the comparison's
// colours.
void FormTest::unreadableDrawingLeavesItsSlotEmptyAndFailed() {
    QFETCH(QString, kind);
    QFETCH(int, slot);
    QFETCH(bool, readErrorBox);
    if (kind == "no permission" && geteuid() == 0)
        QSKIP("root reads a file without read permission; the other rows cover the path");
    Rig rig;
    TForm1& f = rig.Open();
    const QString a = rig.File("a.dxf", DrawingA()), b = rig.File("b.dxf", DrawingB());
    rig.Pick(1, a);
    rig.Pick(2, b);
    const QImage loaded[2] = {PictureOf(Image1(f)), PictureOf(Image2(f))};
    f.Button1Click();
    QCOMPARE(rig.prompts.boxes.size(), size_t(1));
    QVERIFY(CountColour(PictureOf(Image1(f)), 0x808080) > 0);

    QString bad;
    if (kind == "folder") {
        bad = rig.dir.filePath("folder.dxf");
        QDir().mkpath(bad);
    } else if (kind == "fifo") {
        bad = rig.dir.filePath("pipe.dxf");
        QCOMPARE(mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
    } else if (kind == "device") {
        bad = rig.dir.filePath("device.dxf");
        QVERIFY(QFile::link("/dev/zero", bad));
    } else if (kind == "no permission") {
        bad = rig.File("locked.dxf", DrawingA());
        QVERIFY(QFile::setPermissions(bad, QFileDevice::WriteOwner));
    } else {
        bad = rig.File("plan.dwg", "AC1018 a drawing");
        if (kind == "converter fails") {
            f.SetConverterPath(WriteFakeConverter(rig.dir.path(), rig.dir.filePath("args"), 4));
        } else if (kind == "converter crashes") {
            const QString crash = rig.File("crash", "#!/bin/sh\nkill -SEGV $$\n");
            QFile::setPermissions(crash, QFile::ReadOwner | QFile::ExeOwner);
            f.SetConverterPath(crash);
        }
    }
    QVERIFY(!f.OpenDrawing(slot, bad));

    const DrawingSlot& failed = slot == 1 ? f.drawings.Drawing1 : f.drawings.Drawing2;
    QCOMPARE(failed.RowCount(), size_t(0));
    QVERIFY(failed.fileName.empty());
    QVERIFY(f.LoadFailed(slot));
    QVERIFY(!f.LoadFailed(3 - slot));
    QCOMPARE((slot == 1 ? Edit1(f) : Edit2(f))->text(), bad);  // the field names what failed
    DrawingView* view = slot == 1 ? Image1(f) : Image2(f);
    QVERIFY(AllBlack(PictureOf(view)));
    QCOMPARE(view->Notice(), QString("読み込めませんでした"));
    QVERIFY(!Button1(f)->isEnabled());
    QCOMPARE(rig.prompts.boxes.size(), size_t(readErrorBox ? 2 : 1));
    if (readErrorBox) {
        QCOMPARE(rig.prompts.boxes[1].caption, QString("情報"));
        QCOMPARE(rig.prompts.boxes[1].text, bad + QChar(13) + QString(" 読み込みエラーです"));
        QCOMPARE(f.PanelText(0), QString("読み込めませんでした：") + bad);
    } else {
        QVERIFY(!f.PanelText(0).isEmpty());
    }
    // The other drawing is kept, in its own colours again.
    DrawingView* other = slot == 1 ? Image2(f) : Image1(f);
    QCOMPARE(PictureOf(other), loaded[2 - slot]);
    QCOMPARE((slot == 1 ? Edit2(f) : Edit1(f))->text(), slot == 1 ? b : a);
    QCOMPARE(StaticText1(f)->text(), QString());
    QVERIFY(f.drawings.Drawing1Diffs.empty() && f.drawings.Drawing2Diffs.empty());

    // Compare does nothing until the slot holds what its field names.
    f.Button1Click();
    QCOMPARE(rig.prompts.boxes.size(), size_t(readErrorBox ? 2 : 1));
    f.OpenDrawing(slot, slot == 1 ? a : b);
    if (slot == 1) f.OpenDrawing(2, b);
    QVERIFY(!f.LoadFailed(slot));
    QCOMPARE(view->Notice(), QString());
    QVERIFY(Button1(f)->isEnabled());
}

namespace {

QByteArray Block(const QByteArray& name, const QByteArray& body) {
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n" + body + "0\nENDBLK\n8\n0\n";
}

// Model references that ask for 9e6 lines (gigabytes) from a file of a few
// hundred KB.
QByteArray ReferencesBeyondMemory() {
    const int n = 3000;
    QByteArray lines, insertsOfB;
    for (int i = 0; i < n; ++i) {
        const QByteArray x = QByteArray::number(i);
        lines += "0\nLINE\n8\n0\n10\n" + x + "\n20\n0\n11\n" + x + "\n21\n1\n";
        insertsOfB += "0\nINSERT\n8\n0\n2\nB\n10\n" + x + "\n20\n0\n";
    }
    return "0\nSECTION\n2\nBLOCKS\n" + Block("B", lines) + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
           insertsOfB + "0\nENDSEC\n0\nEOF\n";
}

// Block A holds three references to B, a block of two lines; the model
// places A once.
QByteArray NestedReferences() {
    QByteArray insertsOfB;
    for (int x : {10, 20, 30})
        insertsOfB += "0\nINSERT\n8\n0\n2\nB\n10\n" + QByteArray::number(x) + "\n20\n0\n";
    const QByteArray lines =
        "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n"
        "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n0\n21\n1\n";
    return "0\nSECTION\n2\nBLOCKS\n" + Block("B", lines) + Block("A", insertsOfB) +
           "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nA\n10\n0\n20\n0\n"
           "0\nENDSEC\n0\nEOF\n";
}

long VirtualBytesInUse() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:")) return line.mid(7).trimmed().split(' ')[0].toLong() * 1024;
    return -1;
}

}  // namespace

void FormTest::loadThatRunsOutOfMemoryShowsTheReadError() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer needs an unlimited address space");
#endif
    Rig rig;
    TForm1& f = rig.Open();
    const QString a = rig.File("a.dxf", DrawingA());
    const QString huge = rig.File("huge.dxf", ReferencesBeyondMemory());
    rig.Pick(1, a);
    rig.Pick(2, a);
    QVERIFY(rig.prompts.boxes.empty());
    const long inUse = VirtualBytesInUse();
    if (inUse <= 0) QSKIP("no /proc/self/status");

    // Half a gigabyte more address space than the test uses: the expansion
    // cannot get its memory, whatever the machine has.
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_AS, &saved) == 0);
    rlimit limited = saved;
    limited.rlim_cur = static_cast<rlim_t>(inUse) + (rlim_t{512} << 20);
    if (saved.rlim_max != RLIM_INFINITY && limited.rlim_cur > saved.rlim_max)
        QSKIP("the hard limit is below what the test needs");
    QVERIFY(setrlimit(RLIMIT_AS, &limited) == 0);
    const bool loaded = f.OpenDrawing(1, huge);
    setrlimit(RLIMIT_AS, &saved);

    QVERIFY(!loaded);
    QCOMPARE(rig.prompts.boxes.size(), size_t(1));
    QCOMPARE(rig.prompts.boxes[0].caption, QString("情報"));
    QCOMPARE(rig.prompts.boxes[0].text, huge + QChar(13) + QString(" 読み込みエラーです"));
    QVERIFY(AllBlack(PictureOf(Image1(f))));
    // Drawing 1's slot is empty, not the drawing it held; drawing 2 is untouched.
    QCOMPARE(f.drawings.Drawing1.RowCount(), size_t(0));
    QCOMPARE(f.drawings.Drawing2.Lines.size(), size_t(1));
    QVERIFY(!Button1(f)->isEnabled());
}

void FormTest::fileWithoutDxfIsAReadError() {
    Rig rig;
    TForm1& f = rig.Open();
    const QString a = rig.File("a.dxf", DrawingA());
    rig.Pick(1, a);
    QVERIFY(!AllBlack(PictureOf(Image1(f))));
    const QString picture = rig.File(
        "picture.dxf", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10", 24));
    QVERIFY(!f.OpenDrawing(1, picture));
    QCOMPARE(rig.prompts.boxes.size(), size_t(1));
    QCOMPARE(rig.prompts.boxes[0].caption, QString("情報"));
    QCOMPARE(rig.prompts.boxes[0].text, picture + QChar(13) + QString(" 読み込みエラーです"));
    QVERIFY(AllBlack(PictureOf(Image1(f))));
    QCOMPARE(f.drawings.Drawing1.RowCount(), size_t(0));  // not the drawing it held
    QVERIFY(f.LoadFailed(1));
}

void FormTest::fileCutShortIsReportedAndLoadsWhatItHolds() {
    Rig rig;
    TForm1& f = rig.Open();
    const QString cut = rig.File("cut.dxf",
                                 "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n"
                                 "11\n10\n21\n10\n0\nLINE\n8\n0\n10\n5\n");
    rig.Pick(1, cut);
    QCOMPARE(rig.prompts.boxes.size(), size_t(1));
    QCOMPARE(rig.prompts.boxes[0].caption, QString("DxfReport"));
    QCOMPARE(rig.prompts.boxes[0].text,
             QString("cut.dxf\nファイルが途中で終わっています（ENDSEC がありません）．"));
    QCOMPARE(Edit1(f)->text(), cut);
    QCOMPARE(f.drawings.Drawing1.Lines.size(), size_t(2));
}

void FormTest::failedBlockExpansionIsReportedAndLoadsWhatWasPlaced() {
    Rig rig;
    TForm1& f = rig.Open();
    const QString nested = rig.File("nested.dxf", NestedReferences());
    const std::size_t saved = NestedExpansionLimit();
    SetNestedExpansionLimit(5);  // room for two of the three references
    const bool loaded = f.OpenDrawing(1, nested);
    SetNestedExpansionLimit(saved);
    QVERIFY(loaded);
    QCOMPARE(rig.prompts.boxes.size(), size_t(1));
    QCOMPARE(rig.prompts.boxes[0].caption, QString("情報"));
    QCOMPARE(rig.prompts.boxes[0].text,
             nested + QChar(13) +
                 QString(" ブロック参照を展開しきれませんでした．展開できた分だけを表示します．"));
    QCOMPARE(f.drawings.Drawing1.Lines.size(), size_t(4));
    QVERIFY(!AllBlack(PictureOf(Image1(f))));
    // Without the limit the same file loads whole and silently.
    QVERIFY(f.OpenDrawing(1, nested));
    QCOMPARE(rig.prompts.boxes.size(), size_t(1));
    QCOMPARE(f.drawings.Drawing1.Lines.size(), size_t(6));
}

void FormTest::loadingDrawingTwoGivesBothViewsItsArea() {
    Rig rig;
    TForm1& f = rig.Open();
    rig.Pick(1, rig.File("a.dxf", DrawingA()));
    QCOMPARE(static_cast<double>(f.Views().views[0].centre.x), 50.0);
    QCOMPARE(f.Views().views[0].width, 100.0);
    QCOMPARE(f.Views().views[0].height, 50.0);
    rig.Pick(2, rig.File("b.dxf", DrawingB()));
    QCOMPARE(static_cast<double>(f.Views().views[0].centre.x), 55.0);
    QCOMPARE(static_cast<double>(f.Views().views[1].centre.x), 55.0);
    QCOMPARE(static_cast<double>(f.Views().extents[0].min.x), 5.0);
    QVERIFY(f.PanelText(3).contains('.'));
}

void FormTest::wheelOverAViewZoomsBothAboutThePointer() {
    Rig rig;
    TForm1& f = rig.Open();
    rig.Pick(1, rig.File("a.dxf", DrawingA()));
    rig.Pick(2, rig.File("b.dxf", DrawingB()));
    const QPoint local(40, 30);
    const ViewState& s = f.Views().views[1];
    const TAcadPoint under = ScreenToWorld(s.centre, {local.x(), local.y()}, s.width, s.height,
                                           Image2(f)->width(), Image2(f)->height(), 0.98);
    // A wheel event of the window, the pointer over Image2 (a wheel turned
    // over an image reaches the window because the image ignores it).
    const QPoint global = Image2(f)->mapToGlobal(local);
    QWheelEvent toward(QPointF(f.mapFromGlobal(global)), QPointF(global), QPoint(), QPoint(0, -120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&f, &toward);
    QVERIFY(toward.isAccepted());
    QCOMPARE(f.Views().views[0].width, 200.0);
    QCOMPARE(f.Views().views[1].height, 100.0);
    const ViewState& t = f.Views().views[1];
    const TAcadPoint after = ScreenToWorld(t.centre, {local.x(), local.y()}, t.width, t.height,
                                           Image2(f)->width(), Image2(f)->height(), 0.98);
    QVERIFY(std::abs(static_cast<double>(after.x - under.x)) < 1e-9);
    QVERIFY(std::abs(static_cast<double>(after.y - under.y)) < 1e-9);
    QWheelEvent away(QPointF(f.mapFromGlobal(global)), QPointF(global), QPoint(), QPoint(0, 120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&f, &away);
    QCOMPARE(f.Views().views[0].width, 100.0);
}

void FormTest::wheelOutsideTheViewsChangesNothing() {
    Rig rig;
    TForm1& f = rig.Open();
    rig.Pick(1, rig.File("a.dxf", DrawingA()));
    const QPoint local(5, 5);
    QWheelEvent e(QPointF(local), QPointF(Edit1(f)->mapToGlobal(local)), QPoint(), QPoint(0, -120),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&f, &e);
    QVERIFY(!e.isAccepted());
    QCOMPARE(f.Views().views[0].width, 100.0);
    QVERIFY(!f.FormMouseWheelDown(Edit1(f)->mapToGlobal(local)));
}

void FormTest::resizedPanelResizesBothViews() {
    Rig rig;
    TForm1& f = rig.Open();
    rig.Pick(1, rig.File("a.dxf", DrawingA()));
    rig.Pick(2, rig.File("b.dxf", DrawingB()));
    f.resize(1001, 700);
    QApplication::processEvents();
    const int w = Panel1(f)->width() / 2 - 2;
    QCOMPARE(Image1(f)->width(), w);
    QCOMPARE(Image2(f)->width(), w);
    QCOMPARE(Image2(f)->x(), w + 4);
    QCOMPARE(Image1(f)->height(), Panel1(f)->height() - 24);
    QCOMPARE(Image1(f)->Picture().size(), Image1(f)->size());
    QCOMPARE(Image1(f)->y(), 30);
    QCOMPARE(Image2(f)->y(), 30);
    // Each view's selector row ends at its view's right edge (the halves of an
    // odd width differ by a pixel).
    QVERIFY(std::abs(SpeedButton5(f)->geometry().right() - Image1(f)->geometry().right()) <= 1);
    QVERIFY(std::abs(SpeedButton7(f)->geometry().right() - Image2(f)->geometry().right()) <= 1);
    QVERIFY(!AllBlack(PictureOf(Image1(f))));
}

// Before a comparison nothing is marked as matched: a redraw (a resize, a
// maximised window) shows the drawings exactly as loaded, in their own colours.
void FormTest::redrawAtTheLoadedViewGivesTheLoadedPicture() {
    Rig rig;
    TForm1& f = rig.Open();
    const QString plan = QStringLiteral(SELVANE_SOURCE_DIR "/examples/plan_rev_a.dxf");
    rig.Pick(1, plan);
    rig.Pick(2, plan);  // the same area in both views
    const QImage loaded1 = PictureOf(Image1(f)), loaded2 = PictureOf(Image2(f));
    QVERIFY(!AllBlack(loaded1));
    f.Panel1Resize();
    QCOMPARE(PictureOf(Image1(f)), loaded1);
    QCOMPARE(PictureOf(Image2(f)), loaded2);
}

void FormTest::redrawsShowComparisonColoursOnlyAfterAComparison_data() {
    QTest::addColumn<QString>("redraw");
    for (const char* redraw : {"resize", "wheel", "click", "middle drag"})
        QTest::newRow(redraw) << QString(redraw);
}

// The lines differ, the circles match; the drawings' own colour is white.
void FormTest::redrawsShowComparisonColoursOnlyAfterAComparison() {
    QFETCH(QString, redraw);
    Rig rig;
    TForm1& f = rig.Open();
    const QString a = rig.File("a.dxf", DrawingA()), b = rig.File("b.dxf", DrawingB());
    const auto redrawBoth = [&] {
        if (redraw == "resize") {
            f.resize(f.width() + 40, f.height() + 30);
            QApplication::processEvents();
        } else if (redraw == "wheel") {
            const QPoint global = Image2(f)->mapToGlobal(QPoint(40, 30));
            QWheelEvent away(QPointF(f.mapFromGlobal(global)), QPointF(global), QPoint(),
                             QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                             false);
            QApplication::sendEvent(&f, &away);
        } else if (redraw == "click") {
            QTest::mouseClick(Image1(f), Qt::LeftButton, {}, QPoint(150, 120));
        } else {
            QTest::mousePress(Image1(f), Qt::MiddleButton, {}, QPoint(150, 120));
            MoveOver(Image1(f), QPoint(170, 140));
            QTest::mouseRelease(Image1(f), Qt::MiddleButton, {}, QPoint(170, 140));
        }
    };
    // Counts of white, grey, red, yellow pixels in each view.
    using Counts = std::array<int, 4>;
    const auto colours = [](DrawingView* view) {
        const QImage image = PictureOf(view);
        Counts n{};
        const QRgb palette[4] = {0xFFFFFF, 0x808080, 0xFF0000, 0xFFFF00};
        for (int i = 0; i < 4; ++i) n[i] = CountColour(image, palette[i]);
        return n;
    };
    const auto ownColours = [&](DrawingView* view) {
        const Counts n = colours(view);
        return n[0] > 0 && n[1] == 0 && n[2] == 0 && n[3] == 0;
    };

    rig.Pick(1, a);
    rig.Pick(2, b);
    redrawBoth();
    QVERIFY(ownColours(Image1(f)));
    QVERIFY(ownColours(Image2(f)));

    f.Button1Click();
    redrawBoth();
    const Counts one = colours(Image1(f)), two = colours(Image2(f));
    QVERIFY(one[1] > 0 && one[2] > 0 && one[0] == 0 && one[3] == 0);
    QVERIFY(two[1] > 0 && two[3] > 0 && two[0] == 0 && two[2] == 0);

    // A drawing loaded again has not been compared with its partner.
    rig.Pick(2, b);
    redrawBoth();
    QVERIFY(ownColours(Image1(f)));
    QVERIFY(ownColours(Image2(f)));
}

void FormTest::moveAfterALoadDrawsOneCrosshair_data() {
    QTest::addColumn<QString>("load");
    QTest::newRow("picture replaced") << QString("a.dxf");
    // A folder is opened and fails; a missing file is not opened at all.
    QTest::newRow("picture blackened") << QString("folder.dxf");
}

// A load replaces the picture, and the cross-hair drawn on the old one with
// it: the next move draws the new cross-hair only, with nothing to erase.
void FormTest::moveAfterALoadDrawsOneCrosshair() {
    QFETCH(QString, load);
    Rig rig;
    TForm1& f = rig.Open();
    const QString a = rig.File("a.dxf", DrawingA());
    QDir().mkpath(rig.dir.filePath("folder.dxf"));
    rig.Pick(1, a);
    MoveOver(Image1(f), QPoint(40, 30));
    QVERIFY(f.Views().CrosshairShown(1));
    f.OpenDrawing(1, rig.dir.filePath(load));
    QVERIFY(!f.Views().CrosshairShown(1));
    const QImage loaded = PictureOf(Image1(f));
    MoveOver(Image1(f), QPoint(60, 50));
    const QImage moved = PictureOf(Image1(f));
    // The new cross-hair (one pixel left of and above the pointer) in xor
    // green, its crossing xored twice; every other pixel, the old
    // cross-hair's row and column included, as loaded.
    int changed = 0, wrong = 0;
    for (int y = 0; y < moved.height(); ++y) {
        for (int x = 0; x < moved.width(); ++x) {
            const QRgb before = loaded.pixel(x, y) & 0xFFFFFF;
            const QRgb after = moved.pixel(x, y) & 0xFFFFFF;
            const bool onCross = (x == 59) != (y == 49);
            changed += before != after;
            wrong += after != (onCross ? before ^ 0x008000 : before);
        }
    }
    QCOMPARE(wrong, 0);
    QCOMPARE(changed, moved.width() + moved.height() - 2);
}

// Only the left and right buttons end in a gesture; back and forward (and any
// other button) neither re-centre, zoom nor draw a band.
void FormTest::backAndForwardButtonsChangeNoView() {
    Rig rig;
    TForm1& f = rig.Open();
    rig.Pick(1, rig.File("a.dxf", DrawingA()));
    rig.Pick(2, rig.File("b.dxf", DrawingB()));
    const ViewState before = f.Views().views[0];
    const QImage picture = PictureOf(Image1(f));
    for (Qt::MouseButton button : {Qt::BackButton, Qt::ForwardButton, Qt::ExtraButton4}) {
        // A plain click (re-centre) and a drag down to the right (zoom window).
        QTest::mouseClick(Image1(f), button, {}, QPoint(30, 20));
        QTest::mousePress(Image1(f), button, {}, QPoint(30, 20));
        QTest::mouseRelease(Image1(f), button, {}, QPoint(200, 150));
    }
    const ViewState& after = f.Views().views[0];
    QCOMPARE(static_cast<double>(after.centre.x), static_cast<double>(before.centre.x));
    QCOMPARE(static_cast<double>(after.centre.y), static_cast<double>(before.centre.y));
    QCOMPARE(after.width, before.width);
    QCOMPARE(after.height, before.height);
    QVERIFY(!f.Views().BandDragging(1));
    QCOMPARE(PictureOf(Image1(f)), picture);
}

void FormTest::droppedFilesLoadIntoTheirView() {
    Rig rig;
    TForm1& f = rig.Open();
    const QString a = rig.File("a.dxf", DrawingA()), b = rig.File("b.dxf", DrawingB());
    auto drop = [&](DrawingView* view, const QStringList& files) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& file : files) urls << QUrl::fromLocalFile(file);
        mime.setUrls(urls);
        // A drop is delivered to the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    drop(Image2(f), {b});
    QCOMPARE(Edit2(f)->text(), b);
    QVERIFY(Edit1(f)->text().isEmpty());
    drop(Image2(f), {a, b});  // two files: drawing 1 and drawing 2
    QCOMPARE(Edit1(f)->text(), a);
    QCOMPARE(Edit2(f)->text(), b);
    QVERIFY(Button1(f)->isEnabled());
}

void FormTest::commandLineLoadsAndCompares() {
    Rig rig;
    TForm1& f = rig.Open();
    f.OpenFromCommandLine({rig.File("a.dxf", DrawingA()), rig.File("b.dxf", DrawingB())}, true);
    QCOMPARE(rig.prompts.boxes.size(), size_t(1));
    QCOMPARE(rig.prompts.boxes[0].caption, QString("比較結果"));
}

// A drawing named on the command line or dropped that does not exist: the
// status bar names it, and the views and fields keep what they showed.
void FormTest::missingFileIsNamedInTheStatusBar_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("drawing2Kept");  // a new drawing 1 empties field 2, as ever
    QTest::newRow("command line, drawing 1") << "command line 1" << true;
    QTest::newRow("command line, drawing 2") << "command line 2" << false;
    QTest::newRow("dropped on view 2") << "drop" << true;
}

void FormTest::missingFileIsNamedInTheStatusBar() {
    QFETCH(QString, how);
    QFETCH(bool, drawing2Kept);
    Rig rig;
    TForm1& f = rig.Open();
    const QString a = rig.File("a.dxf", DrawingA()), b = rig.File("b.dxf", DrawingB());
    rig.Pick(1, a);
    rig.Pick(2, b);
    const QImage before = PictureOf(Image2(f));
    QVERIFY(!AllBlack(before));
    const QString gone = rig.dir.filePath("gone.dxf");
    if (how == "command line 1")
        f.OpenFromCommandLine({gone, b}, true);
    else if (how == "command line 2")
        f.OpenFromCommandLine({a, gone}, true);
    else
        QVERIFY(!f.OpenDrawing(2, gone));  // what a drop of one file calls
    QCOMPARE(f.PanelText(0), QString("ファイルがありません：") + gone);
    QCOMPARE(Edit1(f)->text(), a);
    QCOMPARE(Edit2(f)->text(), drawing2Kept ? b : QString());
    // A new drawing 1 takes drawing 2's view and slot with its field.
    if (drawing2Kept)
        QCOMPARE(PictureOf(Image2(f)), before);
    else
        QVERIFY(AllBlack(PictureOf(Image2(f))));
    QCOMPARE(f.drawings.Drawing2.Lines.size(), size_t(drawing2Kept ? 1 : 0));
    QVERIFY(rig.prompts.boxes.empty());  // no comparison ran
}

// Size, each picker's folder and the recent pairs are written at close and
// read at the next start.
void FormTest::sizeFoldersAndRecentPairsSurviveARestart() {
    Rig rig;
    QDir().mkpath(rig.dir.filePath("rev1"));
    QDir().mkpath(rig.dir.filePath("rev2"));
    const QString a = rig.File("rev1/a.dxf", DrawingA()), b = rig.File("rev2/b.dxf", DrawingB());
    {
        TForm1& f = rig.Open();
        rig.Pick(1, a);
        rig.Pick(2, b);
        f.resize(800, 520);
        QCOMPARE(f.RecentPairs().size(), 1);
        f.close();
    }
    rig.form.reset();
    rig.prompts.starts.clear();
    TForm1& f = rig.Open();
    QCOMPARE(f.size(), QSize(800, 520));
    QCOMPARE(f.RecentPairs(), (QList<DrawingPair>{{a, b}}));
    // Empty fields: each drawing picker starts in the folder it last picked from.
    rig.prompts.answers << ""
                        << "";
    f.SpeedButton1Click();
    f.SpeedButton2Click();
    QCOMPARE(rig.prompts.starts.size(), 2);
    QCOMPARE(QFileInfo(rig.prompts.starts[0]).absolutePath(), rig.dir.filePath("rev1"));
    QCOMPARE(QFileInfo(rig.prompts.starts[1]).absolutePath(), rig.dir.filePath("rev2"));
    // A field that names a file still starts the dialog there.
    rig.Pick(1, b);
    rig.prompts.answers << "";
    f.SpeedButton1Click();
    QCOMPARE(rig.prompts.starts.last(), b);
}

// The history menu lists the pairs newest first; choosing one loads both.
void FormTest::recentPairMenuOpensBothDrawings() {
    Rig rig;
    TForm1& f = rig.Open();
    auto* menu = Control<QMenu>(f, "RecentMenu");
    QCOMPARE(menu->actions().size(), 1);
    QVERIFY(!menu->actions()[0]->isEnabled());  // "no pairs yet"
    const QString a = rig.File("a.dxf", DrawingA()), b = rig.File("b.dxf", DrawingB()),
                  c = rig.File("c.dxf", DrawingA());
    f.OpenFromCommandLine({a, b}, false);
    f.OpenFromCommandLine({c, a}, false);
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions()[0]->text(), QString("c.dxf  ⇔  a.dxf"));
    QCOMPARE(menu->actions()[1]->text(), QString("a.dxf  ⇔  b.dxf"));
    menu->actions()[1]->trigger();
    QTRY_COMPARE(Edit2(f)->text(), b);
    QCOMPARE(Edit1(f)->text(), a);
    QVERIFY(Button1(f)->isEnabled());
    QCOMPARE(menu->actions()[0]->text(), QString("a.dxf  ⇔  b.dxf"));  // moved to the top
}

// Three blocks, each with a line, each placing the next: the compared scope
// follows two of them.
QByteArray NestedDxf() {
    QByteArray blocks;
    for (int k = 1; k <= 3; ++k) {
        blocks += QStringLiteral(
                      "0\nBLOCK\n8\n0\n2\nB%1\n10\n0\n20\n0\n"
                      "0\nLINE\n8\n0\n10\n0\n20\n%1\n11\n9\n21\n%1\n")
                      .arg(k)
                      .toUtf8();
        if (k < 3)
            blocks += QStringLiteral("0\nINSERT\n8\n0\n2\nB%1\n10\n0\n20\n0\n").arg(k + 1).toUtf8();
        blocks += "0\nENDBLK\n";
    }
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" +
           blocks +
           "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nB1\n10\n0\n20\n0\n"
           "0\nENDSEC\n0\nEOF\n";
}

void FormTest::resultNamesWhatIsLeftOutUntilAllKindsAreCompared() {
    Rig rig;
    WriteFile(rig.paths.settingsFile, "[Param]\nAllKinds=0\n");
    TForm1& f = rig.Open();
    auto* allKinds = f.findChild<QCheckBox*>("AllKindsBox");
    QVERIFY(allKinds != nullptr);
    QVERIFY(!allKinds->isChecked());
    const QString nested = rig.File("nested.dxf", NestedDxf());
    rig.Pick(1, nested);
    rig.Pick(2, rig.File("b.dxf", DrawingB()));
    f.Button1Click();
    QCOMPARE(rig.prompts.boxes.size(), size_t(1));
    const QStringList lines = rig.prompts.boxes[0].text.split(QChar(13));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[2], QString("図面１で比較しなかった図形：INSERT (nested 3+ deep) 1"));
    QCOMPARE(
        lines[3],
        QString("（「すべての種類を比較」をオンにすると次も比較します：INSERT (nested 3+ deep)）"));

    // Ticking the box reads the pair again and compares it at once: every
    // nesting is followed and the result is the two counts alone.
    allKinds->setChecked(true);
    QCOMPARE(rig.prompts.boxes.size(), size_t(2));
    QCOMPARE(rig.prompts.boxes[1].caption, QString("比較結果"));
    QCOMPARE(rig.prompts.boxes[1].text.split(QChar(13)).size(), 2);
    QCOMPARE(f.drawings.Drawing1.Lines.size(), size_t(3));
    QCOMPARE(Edit1(f)->text(), nested);
    // Unticking reads it without the deepest nesting again.
    allKinds->setChecked(false);
    QCOMPARE(rig.prompts.boxes.size(), size_t(3));
    QCOMPARE(f.drawings.Drawing1.Lines.size(), size_t(2));
    allKinds->setChecked(true);
    f.close();
    QSettings ini(rig.paths.settingsFile, QSettings::IniFormat);
    QCOMPARE(ini.value("Param/AllKinds").toString(), QString("1"));
}

QTEST_MAIN(FormTest)
#include "form_test.moc"
