// The language of the window's and selvane-diff's texts. The Japanese texts in
// the code are the source texts and the default; an English catalogue, built
// into the programs, replaces them when the user asks for English or the
// locale names a language other than Japanese.
#pragma once

#include <QString>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCoreApplication;

namespace selvane {

enum class UiLanguage { Japanese, English };

// "ja" or "en" (the command line's and the settings file's spelling); nothing
// for anything else. Empty means "not chosen here".
std::optional<UiLanguage> LanguageNamed(std::string_view name);

// The locale variables as the C library reads them for messages.
struct LocaleVariables {
    std::string lcAll;
    std::string lcMessages;
    std::string lang;
    static LocaleVariables FromEnvironment();
};

// The first of LC_ALL, LC_MESSAGES, LANG that is set decides: C, POSIX,
// nothing at all and ja* give Japanese, any other language English.
UiLanguage LocaleLanguage(const LocaleVariables& locale);

// The command line's choice, else the settings file's, else the locale's.
// Either choice is "ja", "en" or empty (not chosen).
UiLanguage ChooseLanguage(std::string_view option, std::string_view setting,
                          const LocaleVariables& locale);

// "Param"/"Language" of the settings file: "ja", "en" or empty (from the
// locale). A missing file or key is empty.
QString SettingsLanguage(const QString& settingsFile);

// The value of --lang (either "--lang X" or "--lang=X") before "--"; empty
// when not given. The programs check it again with their other options.
std::string LanguageArgument(const std::vector<std::string>& args);

// Makes the application's texts speak the language: for English, installs the
// built-in English catalogue; for Japanese, removes it. Needs an application
// object; after a new one is made, call it again. False when the catalogue
// could not be loaded (the Japanese texts stay).
bool UseLanguage(UiLanguage language);

// The Japanese source text's translation, as UTF-8, for code that keeps its
// texts in std::string.
std::string Translated(const char* context, const char* sourceText);

// A translated text as UTF-8 with %1, %2 ... replaced by the values, whose
// bytes are kept as they are (file names need not be valid UTF-8).
std::string FillIn(const QString& text, std::initializer_list<std::string_view> values = {});

}  // namespace selvane
