/*
 * Builds the converter's command line, starts it, and works out from the same source path and
 * output folder where its copy will be. ConverterArguments and ConvertedCopyPath must agree on the
 * file name, or a finished copy is not found. The remaining functions pick out the fallback
 * reader's note and look up the converter's path and time limit.
 */
#include "app/common/converter_contract.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "app/common/settings_table.h"

namespace selvane {

QStringList ConverterArguments(const QString& sourcePath, const QString& outputFolder) {
    const QFileInfo source(sourcePath);
    // absolutePath() keeps the delimiter only for the root folder.
    return {source.absolutePath(),      QDir::cleanPath(QDir(outputFolder).absolutePath()),
            QStringLiteral("ACAD2000"), QStringLiteral("DXF"),
            QStringLiteral("0"),        QStringLiteral("0"),
            source.fileName()};
}

void StartConverter(QProcess& process, const QString& exePath, const QString& sourcePath,
                    const QString& outputFolder) {
    process.setProgram(exePath);
    process.setArguments(ConverterArguments(sourcePath, outputFolder));
    // A converter that tries to read input gets end of file at once instead of waiting for a user.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    // Keeps standard error apart from the discarded output, so that the caller can still read the
    // messages.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QIODevice::ReadOnly);
}

QString FallbackReaderNote(const QByteArray& converterMessages) {
    static const QByteArray kPrefix = "selvane-convert: warning: ";
    for (const QByteArray& line : converterMessages.split('\n')) {
        // Both conditions must hold, so other warnings are passed over; the first match is
        // returned without the prefix.
        if (line.startsWith(kPrefix) && line.contains("read by the fallback reader"))
            return QString::fromUtf8(line.mid(kPrefix.size()).trimmed());
    }
    return {};
}

QString ConvertedCopyPath(const QString& sourcePath, const QString& outputFolder, bool dwgSource) {
    QString name = QFileInfo(sourcePath).fileName();
    if (dwgSource) {
        // Only the last extension is replaced: "plan.v2.dwg" becomes "plan.v2.dxf", and a name
        // without a dot just gains ".dxf". Other sources keep their full name.
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0) name.truncate(dot);
        name += QStringLiteral(".dxf");
    }
    return QDir(outputFolder).filePath(name);
}

QString BundledConverterPath(const QString& programFolder) {
    const QString beside = QDir(programFolder).filePath(QStringLiteral("selvane-convert"));
    if (QFileInfo(beside).isFile()) return beside;
#ifdef SELVANE_BUILD_CONVERTER
    const QString built = QStringLiteral(SELVANE_BUILD_CONVERTER);
    if (!built.isEmpty() && QFileInfo(built).isFile()) return built;
#endif
    return {};
}

QString SettingsConverterPath(const QString& settingsFile) {
    if (!QFileInfo::exists(settingsFile)) return {};
    const QSettings ini(settingsFile, QSettings::IniFormat);
    return Read(ini, settings::kConverterPath);
}

int SettingsConverterTimeout(const QString& settingsFile) {
    if (!QFileInfo::exists(settingsFile)) return settings::kConverterTimeout.fallback;
    const QSettings ini(settingsFile, QSettings::IniFormat);
    return Read(ini, settings::kConverterTimeout);
}

}  // namespace selvane
