// Where the window keeps its settings, and the tolerance stored there. The
// window and the command-line tool share one file, so both use this.
#pragma once

#include <QString>

namespace selvane {

// The settings file for programs installed in `programDir`:
// "<programDir>/selvane.ini" beside the window's executable when that file
// exists, or when the window "selvane" lives there and may write beside
// itself; otherwise "selvane/selvane.ini" in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config).
QString SettingsFilePath(const QString& programDir);

// "Param"/"g_faz" of a settings file as a number; `fallback` (0.1 in the
// window) when the file, the key or a readable number is missing.
double SettingsTolerance(const QString& settingsFile, double fallback = 0.1);

}  // namespace selvane
