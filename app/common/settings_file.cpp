#include "app/common/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>

#include "app/common/ui_language.h"
#include "model/tolerance.h"

namespace selvane {
namespace {

bool FolderWritable(const QString& folder) {
    // Try for real: permission bits say nothing about read-only mounts.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".selvane-probe-XXXXXX")));
    return probe.open();
}

bool InBuildTree(const QString& folder) {
    // CMake writes its cache at the top of every build tree.
    QDir dir(folder);
    do {
        if (QFileInfo(dir.filePath(QStringLiteral("CMakeCache.txt"))).isFile()) return true;
    } while (dir.cdUp());
    return false;
}

}  // namespace

SettingsLocation LocateSettings(const QString& programFolder, const QString& windowName) {
    const QDir dir(QDir(programFolder).absolutePath());
    const QString iniName = windowName + QStringLiteral(".ini");
    const QString beside = dir.filePath(iniName);
    // An installed program (under a prefix's bin/) never writes there; a
    // portable folder is one that already holds the file; a build tree
    // keeps the window's beside it.
    const bool installed = dir.dirName() == QLatin1String("bin");
    const bool portable = QFileInfo::exists(beside);
    const bool built = QFileInfo(dir.filePath(windowName)).isFile() && InBuildTree(dir.path());
    if (!installed && (portable || built) && FolderWritable(dir.path())) return {beside, true};
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.selvane");
    return {QDir(config).filePath(QStringLiteral("selvane/") + iniName), false};
}

double SettingsTolerance(const QString& settingsFile, double fallback, std::string* problem) {
    if (!QFileInfo::exists(settingsFile)) return fallback;
    const QSettings ini(settingsFile, QSettings::IniFormat);
    const std::optional<QString> stored = StoredText(ini, settings::kTolerance.key);
    if (!stored) return fallback;
    if (const std::optional<double> tolerance = ReadStored(ini, settings::kTolerance))
        return *tolerance;
    if (problem)
        *problem = FillIn(
            QCoreApplication::translate("SettingsFile", "%1: 許容値 \"%2\" は数ではありません"),
            {settingsFile.toStdString(), stored->toStdString()});
    return fallback;
}

}  // namespace selvane
