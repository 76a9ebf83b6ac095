// Every key of the settings file, declared once with its type, default and
// bounds. The window and selvane-diff read and write the file only through
// this list, so a key is spelt, parsed and written the same way everywhere.
//
// One rule for every value: it is read as the text the file holds (QSettings
// gives an unquoted "0,5" back as the list {"0", "5"}: joined again with
// ','); numbers, flags and words ignore blanks around them, paths are kept as
// they stand. Every value is written as text.
#pragma once

#include <QSettings>
#include <QString>
#include <optional>

#include "app/common/converter_run.h"
#include "model/tolerance.h"

namespace selvane {

// A whole number; a stored value outside [least, most] or no number reads as
// missing.
struct IntSetting {
    const char* key;
    int fallback;
    int least;
    int most;
};
// "1" on, "0" off ("true"/"false" also read); anything else reads as missing.
struct FlagSetting {
    const char* key;
    bool fallback;
};
// A decimal number read by ParseTolerance (a decimal point or comma), written
// with a point in general form, up to 15 significant digits.
struct DecimalSetting {
    const char* key;
    double fallback;
};
// A short code ("ja"); blanks around it are not part of it. Empty by default.
struct WordSetting {
    const char* key;
};
// A path or other free text, as it stands. Empty by default.
struct TextSetting {
    const char* key;
};
// A numbered list of drawing pairs, "<section>/Pair<n>_Drawing<side>", n from
// 1 up to `most`, side 1 or 2; the list ends at the first incomplete pair.
struct PairListSetting {
    const char* section;
    int most;
};

// Pixel coordinates and sizes beyond this are no window's (and would
// overflow the window system's arithmetic).
inline constexpr int kMostWindowPixels = 1 << 20;

namespace settings {

inline constexpr IntSetting kLeft{"Form/Left", 0, -kMostWindowPixels, kMostWindowPixels};
inline constexpr IntSetting kTop{"Form/Top", 0, -kMostWindowPixels, kMostWindowPixels};
inline constexpr IntSetting kWidth{"Form/Width", 0, 1, kMostWindowPixels};
inline constexpr IntSetting kHeight{"Form/Height", 0, 1, kMostWindowPixels};
inline constexpr TextSetting kConverterPath{"Teigha/ExePath"};
inline constexpr IntSetting kConverterTimeout{
    "Teigha/TimeoutSeconds", kDefaultConverterTimeoutSeconds, 1, kMostConverterTimeoutSeconds};
inline constexpr DecimalSetting kTolerance{"Param/g_faz", kDefaultTolerance};
inline constexpr FlagSetting kAllKinds{"Param/AllKinds", false};
inline constexpr FlagSetting kOverlay{"Param/Overlay", false};
inline constexpr FlagSetting kDifferenceList{"Param/DifferenceList", false};
inline constexpr WordSetting kLanguage{"Param/Language"};
inline constexpr TextSetting kDrawing1Folder{"Folders/Drawing1"};
inline constexpr TextSetting kDrawing2Folder{"Folders/Drawing2"};
inline constexpr TextSetting kConverterFolder{"Folders/Converter"};
inline constexpr PairListSetting kRecentPairs{"Recent", 8};

}  // namespace settings

// The stored text of a key, or nothing when the key is missing.
std::optional<QString> StoredText(const QSettings& ini, const char* key);
// The same of a value QSettings gave back.
std::optional<QString> StoredText(const QVariant& stored);

// A stored value of its type; nothing when missing or unreadable.
std::optional<int> ReadStored(const QSettings& ini, const IntSetting& s);
std::optional<bool> ReadStored(const QSettings& ini, const FlagSetting& s);
std::optional<double> ReadStored(const QSettings& ini, const DecimalSetting& s);

// The value, or the setting's default when missing or unreadable.
int Read(const QSettings& ini, const IntSetting& s);
bool Read(const QSettings& ini, const FlagSetting& s);
double Read(const QSettings& ini, const DecimalSetting& s);
QString Read(const QSettings& ini, const WordSetting& s);
QString Read(const QSettings& ini, const TextSetting& s);
// Side 1 or 2 of pair n (from 1); empty when missing.
QString Read(const QSettings& ini, const PairListSetting& s, int n, int side);

void Write(QSettings& ini, const IntSetting& s, int value);
void Write(QSettings& ini, const FlagSetting& s, bool value);
void Write(QSettings& ini, const DecimalSetting& s, double value);
void Write(QSettings& ini, const WordSetting& s, const QString& value);
void Write(QSettings& ini, const TextSetting& s, const QString& value);
void Write(QSettings& ini, const PairListSetting& s, int n, int side, const QString& value);
// Removes the whole list, so that a shorter one leaves no old pairs behind.
void Clear(QSettings& ini, const PairListSetting& s);

// The tolerance as the file stores it, the same in every number format.
QString FormatToleranceForFile(double value);

}  // namespace selvane
