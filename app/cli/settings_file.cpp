#include "app/cli/settings_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "compare/engine.h"

namespace selvane {

QString SettingsFilePath(const QString& programDir) {
    const QDir dir(programDir);
    const QString beside = dir.filePath(QStringLiteral("selvane.ini"));
    if (QFileInfo::exists(beside)) return beside;
    const QFileInfo window(dir.filePath(QStringLiteral("selvane")));
    if (window.isFile() && QFileInfo(programDir).isWritable()) return beside;
    // Fixed names rather than the application's own, so that every program of
    // the suite finds the same file.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("selvane/selvane.ini"));
}

double SettingsTolerance(const QString& settingsFile, double fallback) {
    if (!QFileInfo::exists(settingsFile)) return fallback;
    QSettings settings(settingsFile, QSettings::IniFormat);
    const QVariant value = settings.value(QStringLiteral("Param/g_faz"));
    if (!value.isValid()) return fallback;
    double tolerance = fallback;
    return ParseDecimal(value.toString().toStdString(), tolerance) ? tolerance : fallback;
}

}  // namespace selvane
