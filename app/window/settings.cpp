#include "app/window/settings.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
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

const TextSetting kPickerFolders[kPickerCount] = {
    settings::kDrawing1Folder, settings::kDrawing2Folder, settings::kConverterFolder};

QSize StoredSize(const QSettings& ini, const QSize& screen, const QSize& window) {
    const std::optional<int> w = ReadStored(ini, settings::kWidth);
    const std::optional<int> h = ReadStored(ini, settings::kHeight);
    if (!w || !h) return window;
    return {
        qBound(kLeastWindowSize.width(), *w, qMax(kLeastWindowSize.width(), screen.width())),
        qBound(kLeastWindowSize.height(), *h, qMax(kLeastWindowSize.height(), screen.height()))};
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
    s.topLeft.setX(ReadStored(ini, settings::kLeft).value_or(centredLeft));
    s.topLeft.setY(ReadStored(ini, settings::kTop).value_or(centredTop));
    s.converterPath = Read(ini, settings::kConverterPath);
    s.tolerance = Read(ini, settings::kTolerance);
    s.overlay = Read(ini, settings::kOverlay);
    s.differenceList = Read(ini, settings::kDifferenceList);
    s.allKinds = Read(ini, settings::kAllKinds);
    for (int p = 0; p < kPickerCount; ++p) s.pickerFolders[p] = Read(ini, kPickerFolders[p]);
    for (int n = 1; n <= kRecentPairsKept; ++n) {
        const DrawingPair pair{Read(ini, settings::kRecentPairs, n, 1),
                               Read(ini, settings::kRecentPairs, n, 2)};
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
        Write(ini, settings::kLeft, settings.topLeft.x());
        Write(ini, settings::kTop, settings.topLeft.y());
        Write(ini, settings::kConverterPath, settings.converterPath);
        Write(ini, settings::kTolerance, settings.tolerance);
        Write(ini, settings::kDifferenceList, settings.differenceList);
        Write(ini, settings::kOverlay, settings.overlay);
        Write(ini, settings::kAllKinds, settings.allKinds);
        if (settings.size.isValid()) {
            Write(ini, settings::kWidth, settings.size.width());
            Write(ini, settings::kHeight, settings.size.height());
        }
        for (int p = 0; p < kPickerCount; ++p) {
            if (!settings.pickerFolders[p].isEmpty())
                Write(ini, kPickerFolders[p], settings.pickerFolders[p]);
        }
        Clear(ini, settings::kRecentPairs);
        const qsizetype pairs = qMin<qsizetype>(settings.recentPairs.size(), kRecentPairsKept);
        for (qsizetype i = 0; i < pairs; ++i) {
            const int n = static_cast<int>(i) + 1;
            Write(ini, settings::kRecentPairs, n, 1, settings.recentPairs[i].drawing1);
            Write(ini, settings::kRecentPairs, n, 2, settings.recentPairs[i].drawing2);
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
    // ASCII digits with the user's decimal separator when it is one the box
    // reads back (a point or a comma), else a point.
    QString text = QLocale::c().toString(value, 'f', 3);
    if (QLocale::system().decimalPoint() == QLatin1String(","))
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

}  // namespace selvane
