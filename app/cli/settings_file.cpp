#include "app/cli/settings_file.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>

#include "compare/engine.h"

namespace selvane {
namespace {

// The value's text. An unquoted "0,5" reads back as the list {"0", "5"}.
std::string StoredText(const QVariant& stored) {
    const QString text = stored.typeId() == QMetaType::QStringList
                             ? stored.toStringList().join(QLatin1Char(','))
                             : stored.toString();
    return text.toStdString();
}

}  // namespace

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

double SettingsTolerance(const QString& settingsFile, double fallback, std::string* problem) {
    if (!QFileInfo::exists(settingsFile)) return fallback;
    QSettings settings(settingsFile, QSettings::IniFormat);
    const QVariant value = settings.value(QStringLiteral("Param/g_faz"));
    if (!value.isValid()) return fallback;
    double tolerance = fallback;
    if (ParseToleranceSetting(value, tolerance)) return tolerance;
    if (problem)
        *problem = settingsFile.toStdString() + ": the tolerance \"" + StoredText(value) +
                   "\" is not a number";
    return fallback;
}

QString FormatToleranceForFile(double value) {
    return QLocale::c().toString(value, 'g', 15);
}

bool ParseToleranceSetting(const QVariant& stored, double& value) {
    std::string text = StoredText(stored);
    // A decimal comma: the one comma of a number that has no point.
    const auto comma = std::count(text.begin(), text.end(), ',');
    if (comma == 1 && text.find('.') == std::string::npos) text[text.find(',')] = '.';
    return ParseDecimal(text, value);
}

}  // namespace selvane
