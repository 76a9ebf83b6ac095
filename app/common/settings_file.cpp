#include "app/common/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>
#include <algorithm>

#include "app/common/ui_language.h"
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

bool FolderWritable(const QString& folder) {
    // Try for real: permission bits say nothing about read-only mounts.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".selvane-probe-XXXXXX")));
    return probe.open();
}

}  // namespace

SettingsLocation LocateSettings(const QString& programFolder, const QString& windowName) {
    const QDir dir(programFolder);
    const QString iniName = windowName + QStringLiteral(".ini");
    const QString beside = dir.filePath(iniName);
    const bool ours = QFileInfo(dir.filePath(windowName)).isFile() || QFileInfo::exists(beside);
    if (ours && FolderWritable(programFolder)) return {beside, true};
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.selvane");
    return {QDir(config).filePath(QStringLiteral("selvane/") + iniName), false};
}

double SettingsTolerance(const QString& settingsFile, double fallback, std::string* problem) {
    if (!QFileInfo::exists(settingsFile)) return fallback;
    QSettings settings(settingsFile, QSettings::IniFormat);
    const QVariant value = settings.value(QStringLiteral("Param/g_faz"));
    if (!value.isValid()) return fallback;
    double tolerance = fallback;
    if (ParseToleranceSetting(value, tolerance)) return tolerance;
    if (problem)
        *problem = FillIn(
            QCoreApplication::translate("SettingsFile", "%1: 許容値 \"%2\" は数ではありません"),
            {settingsFile.toStdString(), StoredText(value)});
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
