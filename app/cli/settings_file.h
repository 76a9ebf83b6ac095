// Where the window keeps its settings, and the tolerance stored there. The
// window and the command-line tool share one file, so both use this.
#pragma once

#include <QString>
#include <QVariant>
#include <string>

namespace selvane {

// The settings file for programs installed in `programDir`:
// "<programDir>/selvane.ini" beside the window's executable when that file
// exists, or when the window "selvane" lives there and may write beside
// itself; otherwise "selvane/selvane.ini" in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config).
QString SettingsFilePath(const QString& programDir);

// "Param"/"g_faz" of a settings file as a number; `fallback` (0.1 in the
// window) when the file, the key or a readable number is missing. A value
// that is there but is no number is described in `problem`, when given.
double SettingsTolerance(const QString& settingsFile, double fallback = 0.1,
                         std::string* problem = nullptr);

// The tolerance as the settings file stores it, the same in every number
// format: general form, '.' as the decimal point, up to 15 significant digits.
QString FormatToleranceForFile(double value);
// A tolerance value read from the settings file, by the window and by
// selvane-diff alike: the stored form, or the same with a decimal comma, as
// earlier versions wrote it in number formats that have one ("0,5").
bool ParseToleranceSetting(const QVariant& stored, double& value);

}  // namespace selvane
