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
// with no console input, its output discarded and its messages passed on to
// our standard error.
void StartConverter(QProcess& process, const QString& exePath, const QString& sourcePath,
                    const QString& outputFolder);

// Where the converter leaves the copy: the source's name in the output folder,
// with ".dxf" in place of the extension for a DWG source (dwgSource).
QString ConvertedCopyPath(const QString& sourcePath, const QString& outputFolder, bool dwgSource);

// The converter shipped with the programs: "selvane-convert" in programFolder,
// else the one of the build tree. Empty when neither exists.
QString BundledConverterPath(const QString& programFolder);

// "Teigha"/"ExePath" of a settings file; empty when the file or key is missing.
QString SettingsConverterPath(const QString& settingsFile);

}  // namespace selvane
