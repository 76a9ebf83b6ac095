// Where the window opens and what its close says about the settings: a stored
// place off every screen (or beyond any integer arithmetic) is moved onto an
// available screen, and settings that cannot be saved are reported.
#include <sys/stat.h>

#include <QScreen>
#include <QSettings>
#include <QTest>
#include <memory>

#include "app/window/form.h"
#include "app/window/settings.h"
#include "window_test_support.h"

using namespace selvane;
using namespace selvane::testing;

// Checks the placement rule first as a plain function over made-up screen lists, then through a
// real form that reads a prepared settings file, opens, closes and stores its place. A last test
// closes the form over a write-protected file and expects an error box. The form tests share an
// order: the file is written before the form is constructed, the scripted prompts are installed
// before it is shown, and the file is read back only after the close. The metatype declaration
// lets a screen list be a test data column.
Q_DECLARE_METATYPE(QList<QRect>)

class WindowPlaceTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so every form here is built
    // with the same value.
    void init() { qputenv("XDG_CACHE_HOME", QByteArray()); }
    void placeOffEveryScreenIsMovedOntoOne_data();
    void placeOffEveryScreenIsMovedOntoOne();
    void windowOpensOnTheScreenWhateverWasStored_data();
    void windowOpensOnTheScreenWhateverWasStored();
    void settingsThatCannotBeSavedAreReportedAtClose();
};

void WindowPlaceTest::placeOffEveryScreenIsMovedOntoOne_data() {
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QPoint>("opensAt");
    const QList<QRect> one = {QRect(0, 0, 1600, 1000)};
    // Two screens side by side, the primary on the right, its panel on top.
    const QList<QRect> two = {QRect(1600, 30, 1280, 994), QRect(0, 0, 1600, 1000)};
    QTest::newRow("on the screen") << one << QRect(100, 50, 600, 400) << QPoint(100, 50);
    // A small overhang is accepted as stored: the place is not clamped to the corner.
    QTest::newRow("a little over the edges") << one << QRect(-5, -7, 600, 400) << QPoint(-5, -7);
    QTest::newRow("right part off the screen")
        << one << QRect(1400, 50, 600, 400) << QPoint(1400, 50);
    // Moved just far enough to fit: 1600 - 600 = 1000 across, while the height of 50 already fits
    // and stays.
    QTest::newRow("right of the screen") << one << QRect(1700, 50, 600, 400) << QPoint(1000, 50);
    // Ten rows would still show, but that counts as off the screen; 1000 - 400 = 600 brings the
    // whole window back.
    QTest::newRow("below the screen") << one << QRect(100, 990, 600, 400) << QPoint(100, 600);
    // The lower 100 rows are visible, yet the window moves, since without its title bar it could
    // not be dragged back.
    QTest::newRow("title bar above the screen")
        << one << QRect(100, -300, 600, 400) << QPoint(100, 0);
    QTest::newRow("far away") << one << QRect(-900000, 900000, 600, 400) << QPoint(0, 600);
    // No place fits 2000 x 1200 on 1600 x 1000, so the top left corner is the one kept in view.
    QTest::newRow("larger than the screen") << one << QRect(3000, 3000, 2000, 1200) << QPoint(0, 0);
    QTest::newRow("on the second screen") << two << QRect(200, 100, 600, 400) << QPoint(200, 100);
    // The nearer screen takes it: 1600 + 1280 - 600 = 2280.
    QTest::newRow("on a screen unplugged since")
        << two << QRect(3000, 100, 600, 400) << QPoint(2280, 100);
    // Each screen holds 300 columns of the window, but the left one shows 200 rows and the right
    // one, starting at 30, only 170. The left wins, and the window is moved wholly onto it.
    QTest::newRow("mostly on the left screen")
        << two << QRect(1300, -200, 600, 400) << QPoint(1000, 0);
}

void WindowPlaceTest::placeOffEveryScreenIsMovedOntoOne() {
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, window);
    QFETCH(QPoint, opensAt);
    QCOMPARE(KeepOnScreen(window, screens), opensAt);
}

void WindowPlaceTest::windowOpensOnTheScreenWhateverWasStored_data() {
    QTest::addColumn<QByteArray>("form");
    QTest::newRow("right of the screen") << QByteArray("Left=1700\nTop=20\n");
    QTest::newRow("below the screen") << QByteArray("Left=20\nTop=5000\n");
    // Adding a window's width or height to these overflows a 32-bit int.
    QTest::newRow("largest integers") << QByteArray("Left=2147483647\nTop=2147483647\n");
    QTest::newRow("smallest integers") << QByteArray("Left=-2147483648\nTop=-2147483648\n");
    QTest::newRow("beyond any integer") << QByteArray("Left=99999999999\nTop=-99999999999\n");
}

void WindowPlaceTest::windowOpensOnTheScreenWhateverWasStored() {
    QFETCH(QByteArray, form);
    QTemporaryDir dir;
    const AppPaths paths = AppPaths::InFolders(dir.filePath("selvane.ini"), dir.path(), dir.path());
    QVERIFY(WriteFile(paths.settingsFile, "[Form]\n" + form));
    ScriptedPrompts prompts;
    auto f = std::make_unique<TForm1>(paths);
    f->SetPrompts(&prompts);
    f->show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The whole window must lie inside the available area; the overhang the table above tolerates
    // would fail here.
    QVERIFY2(screen.contains(QRect(f->pos(), f->size())), qPrintable(QString("%1,%2 on %3x%4")
                                                                         .arg(f->pos().x())
                                                                         .arg(f->pos().y())
                                                                         .arg(screen.width())
                                                                         .arg(screen.height())));
    f->close();
    QVERIFY(prompts.boxes.empty());
    // What the close stored opens there again.
    const QSettings ini(paths.settingsFile, QSettings::IniFormat);
    QCOMPARE(QPoint(ini.value("Form/Left").toInt(), ini.value("Form/Top").toInt()), f->pos());
}

void WindowPlaceTest::settingsThatCannotBeSavedAreReportedAtClose() {
    QTemporaryDir dir;
    const AppPaths paths = AppPaths::InFolders(dir.filePath("selvane.ini"), dir.path(), dir.path());
    const QByteArray kept = "[Param]\ng_faz=0.5\n";
    QVERIFY(WriteFile(paths.settingsFile, kept));
    // Read-only for everyone, though root could still write to it.
    QVERIFY(::chmod(QFile::encodeName(paths.settingsFile).constData(), 0444) == 0);
    ScriptedPrompts prompts;
    auto f = std::make_unique<TForm1>(paths);
    f->SetPrompts(&prompts);
    f->show();
    Edit4(*f)->setText("2");
    f->close();
    QCOMPARE(prompts.boxes.size(), size_t(1));
    QCOMPARE(prompts.boxes[0].caption, QString::fromUtf8("エラー"));
    QCOMPARE(prompts.boxes[0].icon, BoxIcon::Error);
    QVERIFY2(prompts.boxes[0].text.contains(QFileInfo(paths.settingsFile).absoluteFilePath()),
             qPrintable(prompts.boxes[0].text));
    // Byte for byte the old content: the failed save must neither truncate nor replace the file.
    QCOMPARE(ReadFile(paths.settingsFile), kept);
}

QTEST_MAIN(WindowPlaceTest)
#include "window_place_test.moc"
