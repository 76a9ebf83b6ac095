/*
 * Turns typed settings into text for QSettings and back. Reads go through StoredText, which keeps
 * a missing key apart from an empty value; ReadStored then parses and checks, and Read puts the
 * default in place of a missing or unreadable value. Writes store text and check nothing, so
 * limits take effect only at the next read.
 */
#include "app/common/settings_table.h"

#include <QLocale>
#include <QStringList>

namespace selvane {
namespace {

QString Key(const char* key) {
    return QString::fromLatin1(key);
}

// Pair 1, side 2 of "Recent" becomes "Recent/Pair1_Drawing2". Neither number is checked here;
// callers keep to the ranges of the setting.
QString PairKey(const PairListSetting& s, int n, int side) {
    return QStringLiteral("%1/Pair%2_Drawing%3").arg(QLatin1String(s.section)).arg(n).arg(side);
}

}  // namespace

std::optional<QString> StoredText(const QVariant& stored) {
    if (!stored.isValid()) return std::nullopt;
    // Lists are caught first because toString gives an empty text for a list of several items.
    if (stored.typeId() == QMetaType::QStringList)
        return stored.toStringList().join(QLatin1Char(','));
    return stored.toString();
}

std::optional<QString> StoredText(const QSettings& ini, const char* key) {
    return StoredText(ini.value(Key(key)));
}

std::optional<int> ReadStored(const QSettings& ini, const IntSetting& s) {
    const std::optional<QString> text = StoredText(ini, s.key);
    if (!text) return std::nullopt;
    bool ok = false;
    // Parsed as 64 bits so that the bounds are tested before narrowing: 4294967297 is refused
    // instead of wrapping to 1.
    const qlonglong n = text->trimmed().toLongLong(&ok);
    if (!ok || n < s.least || n > s.most) return std::nullopt;
    return static_cast<int>(n);
}

std::optional<bool> ReadStored(const QSettings& ini, const FlagSetting& s) {
    const std::optional<QString> text = StoredText(ini, s.key);
    if (!text) return std::nullopt;
    const QString t = text->trimmed();
    if (t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // A word such as "yes" counts as missing, so Read gives the default and not false.
    return std::nullopt;
}

std::optional<double> ReadStored(const QSettings& ini, const DecimalSetting& s) {
    const std::optional<QString> text = StoredText(ini, s.key);
    if (!text) return std::nullopt;
    return ParseTolerance(text->toStdString());
}

// The default is not held to the bounds: kWidth accepts 1 and up but falls back to 0, so 0 tells
// that no usable width was stored.
int Read(const QSettings& ini, const IntSetting& s) {
    return ReadStored(ini, s).value_or(s.fallback);
}

bool Read(const QSettings& ini, const FlagSetting& s) {
    return ReadStored(ini, s).value_or(s.fallback);
}

double Read(const QSettings& ini, const DecimalSetting& s) {
    return ReadStored(ini, s).value_or(s.fallback);
}

QString Read(const QSettings& ini, const WordSetting& s) {
    return StoredText(ini, s.key).value_or(QString()).trimmed();
}

QString Read(const QSettings& ini, const TextSetting& s) {
    return StoredText(ini, s.key).value_or(QString());
}

QString Read(const QSettings& ini, const PairListSetting& s, int n, int side) {
    return StoredText(ini.value(PairKey(s, n, side))).value_or(QString());
}

void Write(QSettings& ini, const IntSetting& s, int value) {
    ini.setValue(Key(s.key), QString::number(value));
}

void Write(QSettings& ini, const FlagSetting& s, bool value) {
    ini.setValue(Key(s.key), value ? QStringLiteral("1") : QStringLiteral("0"));
}

void Write(QSettings& ini, const DecimalSetting& s, double value) {
    ini.setValue(Key(s.key), FormatToleranceForFile(value));
}

void Write(QSettings& ini, const WordSetting& s, const QString& value) {
    ini.setValue(Key(s.key), value.trimmed());
}

void Write(QSettings& ini, const TextSetting& s, const QString& value) {
    ini.setValue(Key(s.key), value);
}

void Write(QSettings& ini, const PairListSetting& s, int n, int side, const QString& value) {
    ini.setValue(PairKey(s, n, side), value);
}

void Clear(QSettings& ini, const PairListSetting& s) {
    // Removes every key under the section, whatever its number, so no other setting may share it.
    ini.remove(QLatin1String(s.section));
}

QString FormatToleranceForFile(double value) {
    // The C locale always writes a point; a comma could come back as a list. Fifteen digits drop
    // binary noise: 0.1 + 0.2 is stored as 0.3.
    return QLocale::c().toString(value, 'g', 15);
}

}  // namespace selvane
