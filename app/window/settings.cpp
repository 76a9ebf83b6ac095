#include "app/window/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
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
    QTemporaryFile copy(file + QStringLiteral(".check-XXXXXX"));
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

// What a save that was killed leaves beside the file: the new copy
// "<file>.save-XXXXXX", its check copy "<copy>.check-XXXXXX", and the lock
// files QSettings takes on them; earlier versions left "<file>.XXXXXX" and
// "<copy>.check.XXXXXX". XXXXXX are six random letters and digits; six
// lower-case letters are a word of the user's ("backup") and are left
// alone. Only copies older than any save could take are removed.
void RemoveStaleSaves(const QString& path) {
    const QFileInfo file(path);
    const QString name = QRegularExpression::escape(file.fileName());
    const QRegularExpression ours(
        QStringLiteral("^%1\\.save-[A-Za-z0-9]{6}(\\.check-[A-Za-z0-9]{6})?(\\.lock)?$").arg(name));
    const QRegularExpression earlier(
        QStringLiteral("^%1\\.([A-Za-z0-9]{6})(\\.check\\.[A-Za-z0-9]{6})?(\\.lock)?$").arg(name));
    static const QRegularExpression kWord(QStringLiteral("^[a-z]+$"));
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-kStaleSaveSeconds);
    const QFileInfoList entries = file.absoluteDir().entryInfoList(
        {file.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (entry.lastModified().toUTC() >= before) continue;
        const QRegularExpressionMatch old = earlier.match(entry.fileName());
        if (ours.match(entry.fileName()).hasMatch() ||
            (old.hasMatch() && !kWord.match(old.captured(1)).hasMatch()))
            QFile::remove(entry.absoluteFilePath());
    }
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

QPoint KeepOnScreen(const QRect& window, const QList<QRect>& screens) {
    if (screens.isEmpty()) return window.topLeft();
    // Enough of the top strip to take hold of the window by.
    constexpr int kStripHeight = 24, kHoldWidth = 100;
    const QRect strip(window.topLeft(), QSize(window.width(), qMin(window.height(), kStripHeight)));
    const QRect* best = &screens.front();
    qint64 bestArea = 0;
    for (const QRect& screen : screens) {
        const QRect held = strip & screen;
        if (held.width() >= qMin(strip.width(), kHoldWidth) && 2 * held.height() >= strip.height())
            return window.topLeft();
        const QRect shown = window & screen;
        const qint64 area = qint64(shown.width()) * shown.height();
        if (area > bestArea) {
            best = &screen;
            bestArea = area;
        }
    }
    const QRect& s = *best;
    return {qBound(s.left(), window.left(), qMax(s.left(), s.left() + s.width() - window.width())),
            qBound(s.top(), window.top(), qMax(s.top(), s.top() + s.height() - window.height()))};
}

bool WriteSettings(const QString& file, const WindowSettings& settings, QString* why) {
    const QFileInfo target(file);
    // A link (a settings file kept with the user's other dotfiles) stays a
    // link: the file it names is replaced.
    const QString path = target.isSymLink() && target.exists() ? target.canonicalFilePath()
                                                               : target.absoluteFilePath();
    const auto fail = [&](const char* reason) {
        if (why) *why = QCoreApplication::translate("Settings", reason).arg(path);
        return false;
    };
    QDir().mkpath(target.absolutePath());
    RemoveStaleSaves(path);
    // A file made read-only is the user's wish (root could still replace it).
    struct stat old {};
    const QByteArray encoded = QFile::encodeName(path);
    const bool exists = ::stat(encoded.constData(), &old) == 0;
    if (exists && ((old.st_mode & 0222) == 0 || ::access(encoded.constData(), W_OK) != 0))
        return fail(QT_TRANSLATE_NOOP(
            "Settings", "設定ファイル %1 は書き込み禁止のため，設定を保存しませんでした"));
    const char* const cannotWrite =
        QT_TRANSLATE_NOOP("Settings", "設定ファイル %1 に設定を保存できませんでした");
    QTemporaryFile copy(path + QStringLiteral(".save-XXXXXX"));
    if (!copy.open()) return fail(cannotWrite);
    // Start from the current file so that keys of other versions survive.
    QFile current(path);
    if (current.open(QIODevice::ReadOnly)) {
        const QByteArray keys = current.readAll();
        if (keys.size() != current.size() || copy.write(keys) != keys.size() || !copy.flush())
            return fail(cannotWrite);
    }
    copy.close();
    // QSettings refuses to write a file it cannot read whole (a NUL tail,
    // random bytes): such a file is replaced by the keys it could read. The
    // copy's fresh name is asked, since QSettings answers a name it has read
    // before from its cache, without saying how that went.
    QSettings::SettingsMap readable;
    bool unreadable = false;
    {
        const QSettings probe(copy.fileName(), QSettings::IniFormat);
        const QStringList keys = probe.allKeys();
        unreadable = probe.status() != QSettings::NoError;
        if (unreadable)
            for (const QString& key : keys) readable.insert(key, probe.value(key));
    }
    QTemporaryFile fresh(path + QStringLiteral(".save-XXXXXX"));
    if (unreadable && !fresh.open()) return fail(cannotWrite);
    fresh.close();
    QTemporaryFile& temp = unreadable ? fresh : copy;
    {
        QSettings ini(temp.fileName(), QSettings::IniFormat);
        for (auto kept = readable.cbegin(); kept != readable.cend(); ++kept)
            ini.setValue(kept.key(), kept.value());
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
        if (ini.status() != QSettings::NoError || !WrittenWhole(temp.fileName(), ini))
            return fail(cannotWrite);
    }
    // The file keeps its mode (QTemporaryFile made the copy 0600).
    const QByteArray tempName = QFile::encodeName(temp.fileName());
    if (exists && ::chmod(tempName.constData(), old.st_mode & 07777) != 0) return fail(cannotWrite);
    if (std::rename(tempName.constData(), encoded.constData()) != 0) return fail(cannotWrite);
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
