// The program's --screenshot: the picture is written whole or not at all,
// never over one of the drawings it shows and never under a name that is no
// picture format, whose file stays as it was.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "window_test_support.h"

using namespace selvane::testing;

namespace {

struct Run {
    int exitCode = -1;
    QByteArray err;
};

// What a folder holds, name by name, and each file's bytes.
std::map<QString, QByteArray> Contents(const QString& folder) {
    std::map<QString, QByteArray> contents;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot))
        contents[name] = ReadFile(QDir(folder).filePath(name));
    return contents;
}

}  // namespace

class ScreenshotTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void refusedNamesLeaveEveryFileAsItWas_data();
    void refusedNamesLeaveEveryFileAsItWas();
    void aPictureThatCannotBeWrittenWholeKeepsTheOldOne();

  private:
    // The program (a copy, so that its settings file lands in the folder)
    // through a shell, which may limit the size of files it writes.
    Run Selvane(const QStringList& args, const QString& limit = QStringLiteral("unlimited"));
    QString File(const QString& name) const { return dir_.filePath("plans/" + name); }

    QTemporaryDir dir_;
    QString program_;
};

void ScreenshotTest::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir().mkpath(dir_.filePath("plans")));
    QVERIFY(QDir().mkpath(dir_.filePath("prog")));
    program_ = dir_.filePath("prog/selvane");
    QVERIFY(QFile::copy(QStringLiteral(SELVANE_WINDOW_EXE), program_));
    WriteFile(File("a.dxf"), SmallDxf(0));
    WriteFile(File("b.dxf"), SmallDxf(5));
    WriteFile(File("notes.txt"), "notes that must stay\n");
    QVERIFY(QFile::link(File("b.dxf"), File("shot.png")));
}

Run ScreenshotTest::Selvane(const QStringList& args, const QString& limit) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
    env.remove("LC_ALL");
    env.insert("LC_MESSAGES", "en_US.UTF-8");
    p.setProcessEnvironment(env);
    // The size limit's signal is ignored, so that writing fails as on a full disk.
    p.start("/bin/sh",
            QStringList{"-c", "trap '' XFSZ; ulimit -f " + limit + "; exec \"$0\" --lang en \"$@\"",
                        program_} +
                args);
    Run r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.err = p.readAllStandardError();
    return r;
}

void ScreenshotTest::refusedNamesLeaveEveryFileAsItWas_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("errHas");
    QTest::newRow("no picture format") << "notes.txt"
                                       << "the name gives no picture format";
    QTest::newRow("no suffix") << "picture"
                               << "the name gives no picture format";
    QTest::newRow("drawing 1") << "a.dxf"
                               << "will not write over a drawing being compared";
    QTest::newRow("drawing 2 by another name") << "../plans/./b.dxf"
                                               << "will not write over a drawing being compared";
    QTest::newRow("a link to drawing 2") << "shot.png"
                                         << "will not write over a drawing being compared";
}

void ScreenshotTest::refusedNamesLeaveEveryFileAsItWas() {
    QFETCH(QString, picture);
    QFETCH(QString, errHas);
    const std::map<QString, QByteArray> before = Contents(dir_.filePath("plans"));
    const Run r = Selvane({"--screenshot", File(picture), File("a.dxf"), File("b.dxf")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(errHas.toUtf8()), r.err.constData());
    QVERIFY(Contents(dir_.filePath("plans")) == before);
}

void ScreenshotTest::aPictureThatCannotBeWrittenWholeKeepsTheOldOne() {
    const QString picture = File("window.png");
    WriteFile(picture, "the old picture\n");
    const std::map<QString, QByteArray> before = Contents(dir_.filePath("plans"));
    const Run full = Selvane({"--screenshot", picture, File("a.dxf"), File("b.dxf")}, "1");
    QCOMPARE(full.exitCode, 1);
    QVERIFY2(full.err.contains("cannot write"), full.err.constData());
    QVERIFY(Contents(dir_.filePath("plans")) == before);

    const Run ok = Selvane({"--screenshot", picture, File("a.dxf"), File("b.dxf")});
    QCOMPARE(ok.exitCode, 0);
    const QImage shot(picture);
    QVERIFY(!shot.isNull());
    QVERIFY(shot.width() > 200);
    QCOMPARE(Contents(dir_.filePath("plans")).size(), before.size());
}

QTEST_GUILESS_MAIN(ScreenshotTest)
#include "screenshot_test.moc"
