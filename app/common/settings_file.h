// Where the window keeps its settings, and the tolerance stored there. The
// window and the command-line tool share one file, so both use this.
#pragma once

#include <QString>
#include <string>

#include "app/common/settings_table.h"

namespace selvane {

// Where the settings file lies. The window and selvane-diff are installed in
// one folder and share the file, so both ask this one function.
struct SettingsLocation {
    QString file;                 // the .ini file
    bool besidePrograms = false;  // in the programs' folder, not the user's
};

// "<programFolder>/<windowName>.ini" (the window executable's own name with
// ".ini") in a portable folder, one that already holds that file, and in a
// build tree (CMakeCache.txt in the folder or above it) beside the window;
// in either case only when the folder can be written (tried for real:
// permission bits say nothing about read-only mounts). Otherwise, and always
// for an installed program (its folder named bin/, as under /usr or /opt/x),
// "selvane/<windowName>.ini" in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config). selvane-diff asks with the default
// name, the installed window's.
SettingsLocation LocateSettings(const QString& programFolder,
                                const QString& windowName = QStringLiteral("selvane"));

// "Param"/"g_faz" of a settings file as a number; `fallback` when the file,
// the key or a readable number is missing. A value that is there but is no
// number is described in `problem`, when given.
double SettingsTolerance(const QString& settingsFile,
                         double fallback = settings::kTolerance.fallback,
                         std::string* problem = nullptr);

}  // namespace selvane
