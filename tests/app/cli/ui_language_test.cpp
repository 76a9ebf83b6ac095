// The choice of the texts' language (command line, settings file, locale), the
// filling in of translated messages, and selvane-diff's messages in both
// languages.
#include "app/common/ui_language.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "app/cli/cli_options.h"

namespace selvane {
namespace {

// The locale variables reach ChooseLanguage as plain values, so its cases need no change to the
// environment. LanguageArgument and SettingsLanguage yield the other two inputs of that choice,
// and both report a missing value as an empty string. The last test needs a live QCoreApplication
// and switches the catalogue with UseLanguage before it asks for any message.
TEST(UiLanguage, ChoiceByOptionSettingAndLocale) {
    struct Case {
        const char* name;
        const char* option;
        const char* setting;
        LocaleVariables locale;  // LC_ALL, LC_MESSAGES, LANG
        UiLanguage expected;
    };
    const UiLanguage ja = UiLanguage::Japanese, en = UiLanguage::English;
    // The option wins over the setting, and the setting over the locale. Of the locale variables
    // the first non-empty one decides alone: with LC_MESSAGES "C" and LANG "fr_FR.UTF-8" the
    // answer is Japanese, as French is never looked at. C, POSIX and ja locales give Japanese, the
    // other languages here English. A setting that is neither ja nor en, such as "fr", counts as
    // unset.
    const Case cases[] = {
        {"NothingSetIsJapanese", "", "", {"", "", ""}, ja},
        {"CLocale", "", "", {"", "", "C"}, ja},
        {"CUtf8Locale", "", "", {"", "", "C.UTF-8"}, ja},
        {"PosixLocale", "", "", {"POSIX", "", ""}, ja},
        {"JapaneseLocale", "", "", {"", "", "ja_JP.UTF-8"}, ja},
        {"JapaneseLanguageOnly", "", "", {"", "", "ja"}, ja},
        {"JapaneseWithModifier", "", "", {"", "", "ja_JP@euro"}, ja},
        {"AmericanLocale", "", "", {"", "", "en_US.UTF-8"}, en},
        {"GermanLocale", "", "", {"", "", "de_DE.UTF-8"}, en},
        {"LcAllBeforeLang", "", "", {"en_US.UTF-8", "", "ja_JP.UTF-8"}, en},
        {"LcAllBeforeLcMessages", "", "", {"ja_JP.UTF-8", "de_DE.UTF-8", ""}, ja},
        {"LcMessagesBeforeLang", "", "", {"", "C", "fr_FR.UTF-8"}, ja},
        {"EmptyLcAllIsUnset", "", "", {"", "", "de_DE.UTF-8"}, en},
        {"SettingBeforeLocale", "", "ja", {"", "", "en_US.UTF-8"}, ja},
        {"EnglishSettingInC", "", "en", {"C", "", ""}, en},
        {"EmptySettingLeavesItToTheLocale", "", "", {"", "", "de_DE.UTF-8"}, en},
        {"UnknownSettingLeavesItToTheLocale", "", "fr", {"", "", "ja_JP.UTF-8"}, ja},
        {"OptionBeforeSetting", "en", "ja", {"", "", "C"}, en},
        {"OptionBeforeLocale", "ja", "", {"en_US.UTF-8", "", ""}, ja},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseLanguage(c.option, c.setting, c.locale), c.expected) << c.name;
}

TEST(UiLanguage, LanguageArgumentOfTheCommandLine) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* expected;
    };
    // A --lang without a value yields an empty string here, the same as no option at all.
    const Case cases[] = {
        {"None", {"a.dxf", "b.dxf"}, ""},
        {"Separate", {"--lang", "en", "a", "b"}, "en"},
        {"WithEquals", {"a", "--lang=ja", "b"}, "ja"},
        {"LastWins", {"--lang=ja", "--lang", "en"}, "en"},
        {"AfterDashDashIsAFile", {"--", "--lang=en"}, ""},
        {"MissingValue", {"a", "--lang"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageArgument(c.args), c.expected) << c.name;
}

TEST(UiLanguage, SettingsKey) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath("selvane.ini");
    // Must come before the open below, which creates the file.
    EXPECT_EQ(SettingsLanguage(ini), QString());  // no file
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Param]\ng_faz=0.5\nLanguage=en\n");
    // Closing flushes the buffered bytes, so that SettingsLanguage, which gets only the path,
    // finds them on disk.
    f.close();
    EXPECT_EQ(SettingsLanguage(ini), QStringLiteral("en"));
}

TEST(UiLanguage, FillInKeepsTheValuesBytes) {
    // The byte 0xFF is not valid UTF-8 and would be lost on a way through QString. The second
    // value contains "%1" itself, which must stay as it is and not be filled with the first value.
    EXPECT_EQ(FillIn(QStringLiteral("%1: %2"), {"a\xff.dxf", "%1 50%"}), "a\xff.dxf: %1 50%");
    EXPECT_EQ(FillIn(QStringLiteral("50% of %1"), {"x"}), "50% of x");
    EXPECT_EQ(FillIn(QStringLiteral("%1 行=%2"), {"3"}), "3 行=%2");  // a missing value stays
}

// The options' help and the messages in both languages, with the built-in
// catalogue.
TEST(UiLanguage, SelvaneDiffSpeaksTheLanguageChosen) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    // Qt keeps references to argc and argv, so both are declared before the application and
    // outlive it.
    QCoreApplication app(argc, argv);
    struct Case {
        UiLanguage language;
        const char* help;
        const char* error;
    };
    const Case cases[] = {
        {UiLanguage::English, "  --lang ja|en      the language of messages",
         "--lang needs ja or en, not \"de\""},
        {UiLanguage::Japanese, "  --lang ja|en      メッセージの言語",
         "--lang には ja か en を指定してください（\"de\" は使えません）"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(UseLanguage(c.language));
        EXPECT_NE(CliUsage().find(c.help), std::string::npos) << CliUsage();
        CliOptions o;
        std::string error;
        EXPECT_FALSE(ParseCliOptions({"--lang", "de", "a", "b"}, o, error));
        EXPECT_EQ(error, c.error);
        // Reuses o and error from the rejected parse.
        ASSERT_TRUE(ParseCliOptions({"--lang=en", "a", "b"}, o, error)) << error;
        EXPECT_EQ(o.lang, "en");
    }
}

}  // namespace
}  // namespace selvane
