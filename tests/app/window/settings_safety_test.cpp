// The settings file when writing it fails part-way: a full disk (simulated by
// a file-size limit on this process) must leave the file as it was, and no
// temporary file behind. A file QSettings cannot read whole is still saved,
// a read-only one is left alone with the reason, the mode of a file is kept,
// and the copies of killed saves do not pile up.
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "app/window/settings.h"
#include "window_test_support.h"

using namespace selvane;
using namespace selvane::testing;

class SettingsSafetyTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void fullDiskLeavesTheOldFileWhole_data();
    void fullDiskLeavesTheOldFileWhole();
    void fileQSettingsCannotReadWholeIsSavedWithWhatItCouldRead_data();
    void fileQSettingsCannotReadWholeIsSavedWithWhatItCouldRead();
    void readOnlyFileIsLeftAsItIsAndTheReasonGiven();
    void savedFileKeepsItsMode_data();
    void savedFileKeepsItsMode();
    void copiesOfKilledSavesAreRemovedOthersKept();
    void linkedFileStaysALink();
};

namespace {

// Writes past `bytes` fail with EFBIG while the object lives, as on a full
// disk (the signal the limit raises is ignored, so the write just fails).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    bool ok() const { return ok_; }

  private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
    bool ok_ = false;
};

}  // namespace

void SettingsSafetyTest::fullDiskLeavesTheOldFileWhole_data() {
    QTest::addColumn<int>("limit");
    // Nothing fits; the copy of the old keys is cut; the old keys fit but
    // not the new value.
    QTest::newRow("nothing") << 0;
    QTest::newRow("old keys cut") << 40;
    QTest::newRow("new value cut") << 400;
}

void SettingsSafetyTest::fullDiskLeavesTheOldFileWhole() {
    QFETCH(int, limit);
    QTemporaryDir dir;
    const QString file = dir.filePath("selvane.ini");
    const QByteArray old =
        "[Extra]\nkept=yes, and a value long enough to be cut by the limit\n"
        "[Form]\nLeft=10\nTop=20\n[Param]\ng_faz=0.5\n[Teigha]\nExePath=/opt/conv\n";
    QVERIFY(WriteFile(file, old));

    WindowSettings s;
    s.topLeft = QPoint(70, 80);
    s.converterPath = QString(600, QChar('x'));  // more than the limit lets through
    s.tolerance = 2;
    bool written = true;
    {
        FileSizeLimit full(static_cast<rlim_t>(limit));
        QVERIFY(full.ok());
        written = WriteSettings(file, s);
    }
    QVERIFY(!written);
    QCOMPARE(ReadFile(file), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"selvane.ini"});

    // With room again the same call replaces it.
    QVERIFY(WriteSettings(file, s));
    QCOMPARE(ReadSettings(file, QSize(800, 600), QSize(10, 10)).converterPath, s.converterPath);
}

namespace {

mode_t ModeOf(const QString& file) {
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

WindowSettings SomeSettings() {
    WindowSettings s;
    s.topLeft = QPoint(70, 80);
    s.converterPath = QStringLiteral("/opt/conv");
    s.tolerance = 0.25;
    return s;
}

}  // namespace

void SettingsSafetyTest::fileQSettingsCannotReadWholeIsSavedWithWhatItCouldRead_data() {
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QString>("keptKey");  // a key of the old file that must survive, or ""
    QTest::newRow("NUL tail") << QByteArray("[Extra]\nkept=yes\n[Param]\ng_faz=9\n") +
                                     QByteArray(64, '\0')
                              << "Extra/kept";
    QByteArray noise;
    for (int i = 0; i < 4096; ++i) noise += static_cast<char>((i * 7919 + 13) % 256);
    QTest::newRow("random bytes") << noise << "";
}

void SettingsSafetyTest::fileQSettingsCannotReadWholeIsSavedWithWhatItCouldRead() {
    QFETCH(QByteArray, old);
    QFETCH(QString, keptKey);
    QTemporaryDir dir;
    const QString file = dir.filePath("selvane.ini");
    QVERIFY(WriteFile(file, old));
    {
        const QSettings before(file, QSettings::IniFormat);
        before.allKeys();
        QCOMPARE(before.status(), QSettings::FormatError);
    }
    QString why;
    QVERIFY2(WriteSettings(file, SomeSettings(), &why), qPrintable(why));
    const QSettings back(file, QSettings::IniFormat);
    QCOMPARE(back.status(), QSettings::NoError);
    QCOMPARE(back.value("Form/Left").toString(), QString("70"));
    QCOMPARE(back.value("Param/g_faz").toString(), QString("0.25"));
    if (!keptKey.isEmpty()) QCOMPARE(back.value(keptKey).toString(), QString("yes"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"selvane.ini"});
}

void SettingsSafetyTest::readOnlyFileIsLeftAsItIsAndTheReasonGiven() {
    QTemporaryDir dir;
    const QString file = dir.filePath("selvane.ini");
    const QByteArray old = "[Param]\ng_faz=0.5\n";
    QVERIFY(WriteFile(file, old));
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0444) == 0);
    QString why;
    QVERIFY(!WriteSettings(file, SomeSettings(), &why));
    QCOMPARE(why,
             QString::fromUtf8("設定ファイル %1 は書き込み禁止のため，設定を保存しませんでした")
                 .arg(QFileInfo(file).absoluteFilePath()));
    QCOMPARE(ReadFile(file), old);
    QCOMPARE(ModeOf(file), mode_t(0444));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"selvane.ini"});
}

void SettingsSafetyTest::savedFileKeepsItsMode_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("shared with the group") << 0640;
    QTest::newRow("readable by all") << 0644;
    QTest::newRow("private") << 0600;
}

void SettingsSafetyTest::savedFileKeepsItsMode() {
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString file = dir.filePath("selvane.ini");
    QVERIFY(WriteFile(file, "[Param]\ng_faz=0.5\n"));
    QVERIFY(::chmod(QFile::encodeName(file).constData(), static_cast<mode_t>(mode)) == 0);
    QVERIFY(WriteSettings(file, SomeSettings()));
    QCOMPARE(ModeOf(file), static_cast<mode_t>(mode));
    QCOMPARE(ReadSettings(file, QSize(800, 600), QSize(10, 10)).tolerance, 0.25);
}

void SettingsSafetyTest::copiesOfKilledSavesAreRemovedOthersKept() {
    QTemporaryDir dir;
    const QString file = dir.filePath("selvane.ini");
    QVERIFY(WriteFile(file, "[Param]\ng_faz=0.5\n"));
    // What saves killed long ago left: this version's names and earlier ones.
    const QStringList stale = {"selvane.ini.save-aB3dE9",
                               "selvane.ini.save-aB3dE9.lock",
                               "selvane.ini.save-aB3dE9.check-Qw12Er",
                               "selvane.ini.save-aB3dE9.check-Qw12Er.lock",
                               "selvane.ini.Xy7Pq2",
                               "selvane.ini.Xy7Pq2.lock",
                               "selvane.ini.Xy7Pq2.check.Zz9Yy8"};
    // A save that may still run, the user's own files and another program's.
    const QStringList kept = {"other.ini.Xy7Pq2",   "selvane.ini",
                              "selvane.ini.backup", "selvane.ini.fresh-save-aB3dE9",
                              "selvane.ini.old",    "selvane.ini.save-Fresh1"};
    const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-2 * kStaleSaveSeconds);
    for (const QString& name : stale + kept) {
        if (name == "selvane.ini") continue;
        QVERIFY(WriteFile(dir.filePath(name), "[Param]\ng_faz=1\n"));
        if (name == "selvane.ini.save-Fresh1") continue;
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    QVERIFY(WriteSettings(file, SomeSettings()));
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    QCOMPARE(left, kept);
}

void SettingsSafetyTest::linkedFileStaysALink() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("dotfiles") && QDir(dir.path()).mkpath("config"));
    const QString real = dir.filePath("dotfiles/selvane.ini");
    const QString link = dir.filePath("config/selvane.ini");
    QVERIFY(WriteFile(real, "[Param]\ng_faz=0.5\n"));
    QVERIFY(QFile::link(real, link));
    QVERIFY(WriteSettings(link, SomeSettings()));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadSettings(real, QSize(800, 600), QSize(10, 10)).tolerance, 0.25);
    QCOMPARE(QDir(dir.filePath("config")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"selvane.ini"});
    QCOMPARE(QDir(dir.filePath("dotfiles")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"selvane.ini"});
}

QTEST_MAIN(SettingsSafetyTest)
#include "settings_safety_test.moc"
