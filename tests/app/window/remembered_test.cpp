// What the window remembers between runs, below the window: the settings
// file's keys read back as written, a stored size kept within the screen,
// and the recent pair list's order, duplicates and length.
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/window/recent_pairs.h"
#include "app/window/settings.h"
#include "window_test_support.h"

using namespace selvane;
using namespace selvane::testing;

// Checks the settings functions and the recent pair functions directly, without opening a window.
// The settings tests use a temporary folder of their own: WriteSettings or a hand-written ini text
// fills the file, ReadSettings turns it back into a WindowSettings, and some keys are also looked
// up through QSettings, so that the names in the file are pinned as well as the values. The pair
// tests touch no file: they hand lists to RememberPair and PairMenuTexts and compare what comes
// back. No test relies on another having run before it.
class RememberedTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void everyKeyReadsBackAsWritten();
    void shorterPairListLeavesNoOldPairs();
    // Qt Test ties a _data slot to its test by name and runs the test once per row; rename both
    // together, or QFETCH finds no columns.
    void storedSizeIsKeptWithinTheScreen_data();
    void storedSizeIsKeptWithinTheScreen();
    void recentPairs_data();
    void recentPairs();
    void pairMenuTextsTellPairsApart_data();
    void pairMenuTextsTellPairsApart();
};

void RememberedTest::everyKeyReadsBackAsWritten() {
    QTemporaryDir dir;
    const QString file = dir.filePath("selvane.ini");
    // A key of another version survives.
    QVERIFY(WriteFile(file, "[Other]\nKey=kept\n"));
    WindowSettings s;
    s.topLeft = {12, 34};
    s.size = {900, 600};
    s.converterPath = "/opt/conv";
    s.tolerance = 0.25;
    s.pickerFolders[0] = "/plans/rev1";
    s.pickerFolders[1] = "/plans/rev 2";
    s.pickerFolders[2] = "/opt";
    // Each second path holds a comma, which the ini format also uses to separate list items; the
    // path must still come back as one string.
    for (int i = 0; i < 3; ++i)
        s.recentPairs << DrawingPair{QString("/p/a%1.dxf").arg(i), QString("/p/b,%1.dxf").arg(i)};
    QVERIFY(WriteSettings(file, s));
    const WindowSettings r = ReadSettings(file, {1920, 1080}, {659, 429});
    QCOMPARE(r.topLeft, QPoint(12, 34));
    QCOMPARE(r.size, QSize(900, 600));
    QCOMPARE(r.converterPath, QString("/opt/conv"));
    QCOMPARE(r.tolerance, 0.25);
    for (int p = 0; p < kPickerCount; ++p) QCOMPARE(r.pickerFolders[p], s.pickerFolders[p]);
    QCOMPARE(r.recentPairs, s.recentPairs);
    const QSettings ini(file, QSettings::IniFormat);
    QCOMPARE(ini.value("Other/Key").toString(), QString("kept"));
    QCOMPARE(ini.value("Form/Width").toInt(), 900);
    // Pairs are numbered from 1 in the file, so Pair3 is the one made with i = 2.
    QCOMPARE(ini.value("Recent/Pair3_Drawing2").toString(), QString("/p/b,2.dxf"));
}

void RememberedTest::shorterPairListLeavesNoOldPairs() {
    QTemporaryDir dir;
    const QString file = dir.filePath("selvane.ini");
    WindowSettings s;
    for (int i = 0; i < kRecentPairsKept; ++i)
        s.recentPairs << DrawingPair{QString("a%1").arg(i), QString("b%1").arg(i)};
    QVERIFY(WriteSettings(file, s));
    s.recentPairs = {{"x", "y"}};
    QVERIFY(WriteSettings(file, s));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(ReadSettings(file, {1920, 1080}, {659, 429}).recentPairs,
             (QList<DrawingPair>{{"x", "y"}}));
    // Looks at the file itself: the second write has to remove the keys of pairs the shorter list
    // no longer has, not merely leave them unread.
    const QSettings ini(file, QSettings::IniFormat);
    QVERIFY(!ini.contains("Recent/Pair2_Drawing1"));
}

void RememberedTest::storedSizeIsKeptWithinTheScreen_data() {
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("topLeft");  // centred at the size it opens with
    // Half of what the 1024 x 600 screen leaves over: (1024 - 800) / 2 = 112 and (600 - 500) / 2 =
    // 50.
    QTest::newRow("stored") << QByteArray("Width=800\nHeight=500\n") << QSize(800, 500)
                            << QPoint(112, 50);
    QTest::newRow("larger than the screen")
        << QByteArray("Width=5000\nHeight=3000\n") << QSize(1024, 600) << QPoint(0, 0);
    // The lower bound, 320 x 240, is smaller than the 659 x 429 passed as the default size, so a
    // stored size may go below that default.
    QTest::newRow("too small") << QByteArray("Width=10\nHeight=10\n") << QSize(320, 240)
                               << QPoint(352, 180);
    // One unreadable side discards both: the valid height of 500 is not combined with the default
    // width. The odd remainders 365 and 171 halve to 182 and 85.
    QTest::newRow("no number") << QByteArray("Width=wide\nHeight=500\n") << QSize(659, 429)
                               << QPoint(182, 85);
    QTest::newRow("missing") << QByteArray() << QSize(659, 429) << QPoint(182, 85);
}

void RememberedTest::storedSizeIsKeptWithinTheScreen() {
    QFETCH(QByteArray, form);
    QFETCH(QSize, size);
    QFETCH(QPoint, topLeft);
    QTemporaryDir dir;
    const QString file = dir.filePath("selvane.ini");
    QVERIFY(WriteFile(file, "[Form]\n" + form));
    const WindowSettings s = ReadSettings(file, {1024, 600}, {659, 429});
    QCOMPARE(s.size, size);
    QCOMPARE(s.topLeft, topLeft);
}

void RememberedTest::recentPairs_data() {
    using Pairs = QList<DrawingPair>;
    QTest::addColumn<Pairs>("before");
    QTest::addColumn<DrawingPair>("opened");
    QTest::addColumn<int>("kept");
    QTest::addColumn<Pairs>("after");
    const DrawingPair ab{"a", "b"}, cd{"c", "d"}, ef{"e", "f"}, ba{"b", "a"};
    QTest::newRow("first") << Pairs{} << ab << 8 << Pairs{ab};
    QTest::newRow("newest first") << Pairs{ab, cd} << ef << 8 << Pairs{ef, ab, cd};
    // The pair opened again is moved, not added, so the list stays at three.
    QTest::newRow("again moves up") << Pairs{ab, cd, ef} << ef << 8 << Pairs{ef, ab, cd};
    QTest::newRow("swapped is another pair") << Pairs{ab} << ba << 8 << Pairs{ba, ab};
    QTest::newRow("oldest falls off") << Pairs{ab, cd} << ef << 2 << Pairs{ef, ab};
    // A pair with one side empty leaves the list as it was.
    QTest::newRow("empty side not kept") << Pairs{ab} << DrawingPair{"x", ""} << 8 << Pairs{ab};
    Pairs eight, newest{{"n", "n"}};
    for (int i = 0; i < 8; ++i) eight << DrawingPair{QString::number(i), "z"};
    // The new pair takes one of the eight places, so 0 to 6 stay and 7 drops out.
    newest << eight.mid(0, 7);
    QTest::newRow("eight by default")
        << eight << DrawingPair{"n", "n"} << kRecentPairsKept << newest;
}

void RememberedTest::recentPairs() {
    using Pairs = QList<DrawingPair>;
    QFETCH(Pairs, before);
    QFETCH(DrawingPair, opened);
    QFETCH(int, kept);
    QFETCH(Pairs, after);
    QCOMPARE(RememberPair(before, opened, kept), after);
}

void RememberedTest::pairMenuTextsTellPairsApart_data() {
    using Pairs = QList<DrawingPair>;
    QTest::addColumn<Pairs>("pairs");
    QTest::addColumn<QStringList>("texts");
    // a.dxf occurs in both pairs, but the whole texts differ, so no folder is added.
    QTest::newRow("names alone when they differ")
        << Pairs{{"/p/x/a.dxf", "/p/x/b.dxf"}, {"/p/x/c.dxf", "/p/x/a.dxf"}}
        << QStringList{"a.dxf  ⇔  b.dxf", "c.dxf  ⇔  a.dxf"};
    // Only the three clashing pairs get a folder; the fourth is already distinct and stays bare.
    QTest::newRow("one folder tells three apart")
        << Pairs{{"/w/r1/a.dxf", "/w/r1/b.dxf"},
                 {"/w/r2/a.dxf", "/w/r2/b.dxf"},
                 {"/w/r3/a.dxf", "/w/r3/b.dxf"},
                 {"/w/r3/c.dxf", "/w/r3/d.dxf"}}
        << QStringList{"r1/a.dxf  ⇔  r1/b.dxf", "r2/a.dxf  ⇔  r2/b.dxf", "r3/a.dxf  ⇔  r3/b.dxf",
                       "c.dxf  ⇔  d.dxf"};
    // One folder would give rev/a.dxf and rev/b.dxf for both pairs, so a second one is needed.
    QTest::newRow("as many folders as it takes")
        << Pairs{{"/jobs/east/rev/a.dxf", "/jobs/east/rev/b.dxf"},
                 {"/jobs/west/rev/a.dxf", "/jobs/west/rev/b.dxf"}}
        << QStringList{"east/rev/a.dxf  ⇔  east/rev/b.dxf", "west/rev/a.dxf  ⇔  west/rev/b.dxf"};
    // The first sides are identical, yet they get a folder too: both sides of a pair are shown to
    // the same depth.
    QTest::newRow("one side differs") << Pairs{{"/x/a.dxf", "/y/b.dxf"}, {"/x/a.dxf", "/z/b.dxf"}}
                                      << QStringList{"x/a.dxf  ⇔  y/b.dxf", "x/a.dxf  ⇔  z/b.dxf"};
}

// The history menu must not offer identical entries for pairs in different
// folders: the shortest folder part that tells them apart goes before the names.
void RememberedTest::pairMenuTextsTellPairsApart() {
    using Pairs = QList<DrawingPair>;
    QFETCH(Pairs, pairs);
    QFETCH(QStringList, texts);
    QCOMPARE(PairMenuTexts(pairs), texts);
}

// Supplies main(). The moc output is included after it because the Q_OBJECT class is declared in
// this .cpp and not in a header.
QTEST_MAIN(RememberedTest)
#include "remembered_test.moc"
