// Where the window keeps its settings and its converted copies, and the keys
// it reads at start-up and writes at close.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "app/common/settings_file.h"
#include "app/window/recent_pairs.h"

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

// The three file pickers, each remembering the folder it last picked from.
enum class Picker { Drawing1 = 0, Drawing2 = 1, Converter = 2 };
inline constexpr int kPickerCount = 3;

struct WindowSettings {
    QPoint topLeft;                        // "Form"/"Left", "Top"
    QSize size;                            // "Form"/"Width", "Height"
    QString converterPath;                 // "Teigha"/"ExePath"
    double tolerance = kDefaultTolerance;  // "Param"/"g_faz"
    bool allKinds = false;        // "Param"/"AllKinds" (0 or 1): compare every visible kind
    bool overlay = false;         // "Param"/"Overlay": 1 shows both drawings in one view
    bool differenceList = false;  // "Param"/"DifferenceList": 1 shows the list panel
    // "Folders"/"Drawing1", "Drawing2", "Converter", by Picker.
    QString pickerFolders[kPickerCount];
    // "Recent"/"Pair<n>_Drawing1" and "Pair<n>_Drawing2", n from 1, newest first.
    QList<DrawingPair> recentPairs;
};

// The least window size a stored one is raised to.
inline constexpr QSize kLeastWindowSize{320, 240};

// Reads the settings file. Missing file, key or value gives the defaults: the
// window at its given size, centred on the screen, no converter, tolerance
// 0.1, no folders, no pairs. A stored size is kept within the screen.
WindowSettings ReadSettings(const QString& file, const QSize& screen, const QSize& window);

// Where a window at `window` opens so that the user can reach it: where it
// is when its top strip (the title bar's place) lies on one of `screens`
// (their available areas, the primary first); else moved onto the screen it
// overlaps most (the primary when none) by as little as keeps it whole there,
// its top-left corner on that screen when it is larger.
QPoint KeepOnScreen(const QRect& window, const QList<QRect>& screens);

// Writes the keys. The file is replaced as a whole (written under a
// temporary name, then renamed), so a crash never leaves a half-written file;
// other keys in it are kept (of a file QSettings cannot read whole, those it
// could read), and so is its mode. A read-only file is left as it is. Copies
// that killed saves left behind are removed first. Returns false with the
// reason in `why` when the settings could not be saved.
bool WriteSettings(const QString& file, const WindowSettings& settings, QString* why = nullptr);

// A save older than this is no longer running: its copies are stale.
inline constexpr int kStaleSaveSeconds = 10 * 60;

// The tolerance as the window shows it ("%.3f" with the user's decimal
// separator); ParseTolerance reads it back in every locale.
QString FormatTolerance(double value);

}  // namespace selvane
