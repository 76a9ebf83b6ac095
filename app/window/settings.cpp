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
    const int centredLeft = (screen.width() - window.width()) / 2;
    const int centredTop = (screen.height() - window.height()) / 2;
    s.topLeft = QPoint(centredLeft, centredTop);
    if (!QFileInfo::exists(file)) return s;

    const QSettings ini(file, QSettings::IniFormat);
    s.topLeft.setX(ReadInt(ini, QStringLiteral("Form/Left"), centredLeft));
    s.topLeft.setY(ReadInt(ini, QStringLiteral("Form/Top"), centredTop));
    s.converterPath = ini.value(QStringLiteral("Teigha/ExePath")).toString();
    double tol = 0;
    if (ParseToleranceSetting(ini.value(QStringLiteral("Param/g_faz")), tol)) s.tolerance = tol;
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
