// Where the window keeps its settings and its converted copies, and the four
// keys it reads at start-up and writes at close.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "app/common/settings_file.h"

namespace selvane {

// Folders the window writes into. Beside the executable where the settings
// file lies beside it (see LocateSettings); otherwise the per-user
// configuration and cache folders.
struct AppPaths {
    QString settingsFile;   // the .ini file
    QString outputFolder;   // converted copies; the converter's output folder
    QString programFolder;  // folder of the executable itself

    // exePath: the program's own executable.
    static AppPaths ForExecutable(const QString& exePath);
    // Explicit folders (tests).
    static AppPaths InFolders(const QString& settingsFile, const QString& outputFolder,
                              const QString& programFolder);
};

struct WindowSettings {
    QPoint topLeft;
    QString converterPath;   // "Teigha"/"ExePath"
    double tolerance = 0.1;  // "Param"/"g_faz"
};

// Reads the settings file. Missing file, key or value gives the defaults: the
// window centred on the screen, no converter, tolerance 0.1.
WindowSettings ReadSettings(const QString& file, const QSize& screen, const QSize& window);

// Writes the four keys. The file is replaced as a whole (written under a
// temporary name, then renamed), so a crash never leaves a half-written file;
// other keys in it are kept. Returns false when it could not be written.
bool WriteSettings(const QString& file, const WindowSettings& settings);

// The tolerance as the window shows it ("%.3f" in the user's number format).
QString FormatTolerance(double value);
// A decimal number in the user's number format (the C form also accepted).
bool ParseDecimal(const QString& text, double& value);

}  // namespace selvane
