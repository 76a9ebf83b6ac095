// The settings file when writing it fails part-way: a full disk (simulated by
// a file-size limit on this process) must leave the file as it was, and no
// temporary file behind.
#include <sys/resource.h>

#include <QDir>
#include <QFile>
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

QTEST_MAIN(SettingsSafetyTest)
#include "settings_safety_test.moc"
