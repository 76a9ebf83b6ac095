/*
 * Settles which of two languages the texts appear in and switches the application to it.
 * ChooseLanguage is pure string work on values gathered by the other functions: the command
 * line's, the settings file's and the locale's. UseLanguage acts on the result by installing or
 * removing one translator, kept in a function-local static so that a later call can replace it.
 * Translated and FillIn turn the resulting texts into UTF-8 strings.
 */
#include "app/common/ui_language.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTranslator>
#include <cstdlib>
#include <memory>

#include "app/common/settings_table.h"

namespace selvane {
namespace {

// The English catalogue, built from app/translations/selvane_en.ts into the
// programs' resources.
constexpr char kEnglishCatalogue[] = ":/i18n/selvane_en.qm";

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Returned by reference so that UseLanguage can replace the pointer. It is null while the Japanese
// source texts are in use.
QTranslator*& Installed() {
    static QTranslator* translator = nullptr;
    return translator;
}

}  // namespace

std::optional<UiLanguage> LanguageNamed(std::string_view name) {
    if (name == "ja") return UiLanguage::Japanese;
    if (name == "en") return UiLanguage::English;
    return std::nullopt;
}

LocaleVariables LocaleVariables::FromEnvironment() {
    return {Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

UiLanguage LocaleLanguage(const LocaleVariables& locale) {
    // An empty variable counts as unset, as the C library has it.
    std::string_view name = locale.lcAll;
    if (name.empty()) name = locale.lcMessages;
    if (name.empty()) name = locale.lang;
    // "ja", "ja_JP.UTF-8", "ja_JP@..." : the language is up to '_', '.' or '@'.
    const std::string_view language = name.substr(0, name.find_first_of("_.@"));
    // "C.UTF-8" is cut to "C" and stays Japanese; "fr_FR.UTF-8" is cut to "fr" and falls through
    // to English.
    if (language.empty() || language == "C" || language == "POSIX" || language == "ja")
        return UiLanguage::Japanese;
    return UiLanguage::English;
}

UiLanguage ChooseLanguage(std::string_view option, std::string_view setting,
                          const LocaleVariables& locale) {
    // An unknown name counts as not chosen: option "fr" with setting "en" gives English.
    if (const auto chosen = LanguageNamed(option)) return *chosen;
    if (const auto chosen = LanguageNamed(setting)) return *chosen;
    return LocaleLanguage(locale);
}

QString SettingsLanguage(const QString& settingsFile) {
    if (settingsFile.isEmpty()) return {};
    const QSettings ini(settingsFile, QSettings::IniFormat);
    return Read(ini, settings::kLanguage);
}

std::string LanguageArgument(const std::vector<std::string>& args) {
    std::string value;
    // The loop runs on after a match, so the last --lang wins. A "--lang" that ends the list has
    // no value and is passed over.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") break;
        if (arg == "--lang" && i + 1 < args.size())
            value = args[++i];
        else if (arg.rfind("--lang=", 0) == 0)
            value = arg.substr(7);
    }
    return value;
}

bool UseLanguage(UiLanguage language) {
    QTranslator*& installed = Installed();
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    if (language == UiLanguage::Japanese) return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QString::fromLatin1(kEnglishCatalogue))) return false;
    if (!QCoreApplication::installTranslator(translator.get())) return false;
    // Qt does not take ownership of an installed translator. The static holds it from here on; on
    // the failed paths above the unique_ptr frees it.
    installed = translator.release();
    return true;
}

std::string Translated(const char* context, const char* sourceText) {
    return QCoreApplication::translate(context, sourceText).toStdString();
}

std::string FillIn(const QString& text, std::initializer_list<std::string_view> values) {
    const std::string pattern = text.toStdString();
    std::string out;
    // One pass over the pattern, so a "%2" inside an inserted value stays as it is. "%2: %1" with
    // "a" and "b" gives "b: a"; "%3" with two values is copied literally.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const auto n = static_cast<std::size_t>(next - '1');
        if (pattern[i] == '%' && next >= '1' && next <= '9' && n < values.size()) {
            out += *(values.begin() + n);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace selvane
