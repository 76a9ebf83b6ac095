// What the outside converter is given and where it leaves its copy; the
// window and the command-line tool call it the same way.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace selvane {

// Source folder, output folder, "ACAD2000", "DXF", "0", "0", source file name.
QStringList ConverterArguments(const QString& sourcePath, const QString& outputFolder);

// Starts exePath on sourcePath with those arguments, as a list (no shell),
// with no console input and its output discarded. Its messages are left on
// its standard error channel (see Conversion::Run).
void StartConverter(QProcess& process, const QString& exePath, const QString& sourcePath,
                    const QString& outputFolder);

// The note that a DWG was read by the fallback reader (empty when the first
// reader, or no DWG reader, made the copy), among the converter's messages: the text after
// "selvane-convert: warning: " on the line that says "read by the fallback reader".
QString FallbackReaderNote(const QByteArray& converterMessages);

// Where the converter leaves the copy: the source's name in the output folder,
// with ".dxf" in place of the extension for a DWG source (dwgSource).
QString ConvertedCopyPath(const QString& sourcePath, const QString& outputFolder, bool dwgSource);

// The converter shipped with the programs: "selvane-convert" in programFolder,
// else the one of the build tree. Empty when neither exists.
QString BundledConverterPath(const QString& programFolder);

// "Teigha"/"ExePath" of a settings file; empty when the file or key is missing.
QString SettingsConverterPath(const QString& settingsFile);
// "Teigha"/"TimeoutSeconds" of a settings file: the seconds the converter may
// take; the default when the file or a readable value is missing.
int SettingsConverterTimeout(const QString& settingsFile);

}  // namespace selvane
