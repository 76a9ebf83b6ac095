#include "app/window/settings.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cmath>
#include <cstdio>

namespace selvane {
namespace {

QString PerUserCacheFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.selvane");
    // The generic locations carry no application name: add ours.
    const QString folder = QDir(base).filePath(QStringLiteral("selvane"));
    QDir().mkpath(folder);
    return folder;
}

int ReadInt(const QSettings& ini, const QString& key, int fallback) {
    const QVariant v = ini.value(key);
    if (!v.isValid()) return fallback;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : fallback;
}

// QSettings does not always report a short write (a full disk), and another
// QSettings on the same name answers from its cache: read the bytes back
// under a fresh name and compare every key with what was set. Also flushes
// the file to the disk, so that a system crash cannot leave it half-written
// once it has replaced the old one.
bool WrittenWhole(const QString& file, const QSettings& written) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || ::fsync(in.handle()) != 0) return false;
    const QByteArray bytes = in.readAll();
    QTemporaryFile copy(file + QStringLiteral(".check.XXXXXX"));
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush()) return false;
    copy.close();
    const QSettings back(copy.fileName(), QSettings::IniFormat);
    QStringList keys = written.allKeys(), backKeys = back.allKeys();
    keys.sort();
    backKeys.sort();
    if (keys != backKeys) return false;
    for (const QString& key : keys) {
        if (back.value(key).toString() != written.value(key).toString()) return false;
    }
    return true;
}

const QString kPickerKeys[kPickerCount] = {QStringLiteral("Folders/Drawing1"),
                                           QStringLiteral("Folders/Drawing2"),
                                           QStringLiteral("Folders/Converter")};

QString PairKey(int n, int side) {
    return QStringLiteral("Recent/Pair%1_Drawing%2").arg(n).arg(side);
}

QSize StoredSize(const QSettings& ini, const QSize& screen, const QSize& window) {
    const int w = ReadInt(ini, QStringLiteral("Form/Width"), 0);
    const int h = ReadInt(ini, QStringLiteral("Form/Height"), 0);
    if (w <= 0 || h <= 0) return window;
    return {qBound(kLeastWindowSize.width(), w, qMax(kLeastWindowSize.width(), screen.width())),
            qBound(kLeastWindowSize.height(), h, qMax(kLeastWindowSize.height(), screen.height()))};
}

}  // namespace

AppPaths AppPaths::ForExecutable(const QString& exePath) {
    const QFileInfo exe(exePath);
    const QString folder = exe.absolutePath();
    const SettingsLocation settings = LocateSettings(folder, exe.completeBaseName());
    if (settings.besidePrograms) return InFolders(settings.file, folder, folder);
    // Its folder holds the copies only where it holds the settings.
    QDir().mkpath(QFileInfo(settings.file).absolutePath());
    return InFolders(settings.file, PerUserCacheFolder(), folder);
}

AppPaths AppPaths::InFolders(const QString& settingsFile, const QString& outputFolder,
                             const QString& programFolder) {
    AppPaths p;
    p.settingsFile = settingsFile;
    p.outputFolder = QDir::cleanPath(outputFolder);
    p.programFolder = QDir::cleanPath(programFolder);
    return p;
}

WindowSettings ReadSettings(const QString& file, const QSize& screen, const QSize& window) {
    WindowSettings s;
    s.size = window;
    s.topLeft =
        QPoint((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
    if (!QFileInfo::exists(file)) return s;

    const QSettings ini(file, QSettings::IniFormat);
    s.size = StoredSize(ini, screen, window);
    // Centred at the size the window opens with.
    const int centredLeft = (screen.width() - s.size.width()) / 2;
    const int centredTop = (screen.height() - s.size.height()) / 2;
    s.topLeft.setX(ReadInt(ini, QStringLiteral("Form/Left"), centredLeft));
    s.topLeft.setY(ReadInt(ini, QStringLiteral("Form/Top"), centredTop));
    s.converterPath = ini.value(QStringLiteral("Teigha/ExePath")).toString();
    double tol = 0;
    if (ParseToleranceSetting(ini.value(QStringLiteral("Param/g_faz")), tol)) s.tolerance = tol;
    s.overlay =
        ini.value(QStringLiteral("Param/Overlay")).toString().trimmed() == QLatin1String("1");
    s.differenceList = ini.value(QStringLiteral("Param/DifferenceList")).toString().trimmed() ==
                       QLatin1String("1");
    s.allKinds = ini.value(QStringLiteral("Param/AllKinds")).toString() == QStringLiteral("1");
    for (int p = 0; p < kPickerCount; ++p)
        s.pickerFolders[p] = ini.value(kPickerKeys[p]).toString();
    for (int n = 1; n <= kRecentPairsKept; ++n) {
        const DrawingPair pair{ini.value(PairKey(n, 1)).toString(),
                               ini.value(PairKey(n, 2)).toString()};
        if (pair.drawing1.isEmpty() || pair.drawing2.isEmpty()) break;
        s.recentPairs.append(pair);
    }
    return s;
}

bool WriteSettings(const QString& file, const WindowSettings& settings) {
    const QFileInfo target(file);
    QDir().mkpath(target.absolutePath());
    QTemporaryFile temp(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    temp.setAutoRemove(true);
    if (!temp.open()) return false;
    // Start from the current file so that keys of other versions survive.
    QFile old(file);
    if (old.open(QIODevice::ReadOnly)) {
        const QByteArray keys = old.readAll();
        if (temp.write(keys) != keys.size() || !temp.flush()) return false;
    }
    temp.close();
    {
        QSettings ini(temp.fileName(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Form/Left"), settings.topLeft.x());
        ini.setValue(QStringLiteral("Form/Top"), settings.topLeft.y());
        ini.setValue(QStringLiteral("Teigha/ExePath"), settings.converterPath);
        ini.setValue(QStringLiteral("Param/g_faz"), FormatToleranceForFile(settings.tolerance));
        ini.setValue(QStringLiteral("Param/DifferenceList"),
                     settings.differenceList ? QStringLiteral("1") : QStringLiteral("0"));
        ini.setValue(QStringLiteral("Param/Overlay"),
                     settings.overlay ? QStringLiteral("1") : QStringLiteral("0"));
        ini.setValue(QStringLiteral("Param/AllKinds"), settings.allKinds ? 1 : 0);
        if (settings.size.isValid()) {
            ini.setValue(QStringLiteral("Form/Width"), settings.size.width());
            ini.setValue(QStringLiteral("Form/Height"), settings.size.height());
        }
        for (int p = 0; p < kPickerCount; ++p) {
            if (!settings.pickerFolders[p].isEmpty())
                ini.setValue(kPickerKeys[p], settings.pickerFolders[p]);
        }
        // The whole list is replaced: a shorter one leaves no old pairs behind.
        ini.remove(QStringLiteral("Recent"));
        const qsizetype pairs = qMin<qsizetype>(settings.recentPairs.size(), kRecentPairsKept);
        for (qsizetype i = 0; i < pairs; ++i) {
            const int n = static_cast<int>(i) + 1;
            ini.setValue(PairKey(n, 1), settings.recentPairs[i].drawing1);
            ini.setValue(PairKey(n, 2), settings.recentPairs[i].drawing2);
        }
        ini.sync();
        if (ini.status() != QSettings::NoError || !WrittenWhole(temp.fileName(), ini)) return false;
    }
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return false;
    temp.setAutoRemove(false);
    return true;
}

QString FormatTolerance(double value) {
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 3);
}

bool ParseDecimal(const QString& text, double& value) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double v = locale.toDouble(t, &ok);
    if (!ok) v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return false;
    value = v;
    return true;
}

}  // namespace selvane
