// The English catalogue is complete: every entry of the .ts is translated,
// the .ts holds exactly the texts the sources mark for translation (lupdate
// run afresh), and the catalogue built into the programs gives each entry's
// translation.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>
#include <set>
#include <utility>

#include "app/common/ui_language.h"

namespace selvane {
namespace {

struct Entry {
    QString context, source, translation;
    bool finished = true;  // no "unfinished", "vanished" or "obsolete" mark
};

std::vector<Entry> ReadCatalogue(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<Entry> entries;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            entries.push_back({context, {}, {}, true});
        } else if (xml.name() == QLatin1String("source") && !entries.empty()) {
            entries.back().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation") && !entries.empty()) {
            entries.back().finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            entries.back().translation = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

std::set<std::pair<QString, QString>> Texts(const std::vector<Entry>& entries) {
    std::set<std::pair<QString, QString>> texts;
    for (const Entry& e : entries) texts.emplace(e.context, e.source);
    return texts;
}

const QString kTsFile = QStringLiteral(SELVANE_SOURCE_DIR "/app/translations/selvane_en.ts");

TEST(Translations, EveryEntryIsTranslated) {
    const std::vector<Entry> entries = ReadCatalogue(kTsFile);
    EXPECT_GT(entries.size(), 60u);
    for (const Entry& e : entries) {
        EXPECT_TRUE(e.finished && !e.translation.isEmpty())
            << e.context.toStdString() << ": \"" << e.source.toStdString() << "\"";
    }
}

// A text added to the code but not to the .ts (or left in the .ts after it
// went from the code) fails here; "cmake --build build --target
// update_translations" brings the .ts up to date.
TEST(Translations, CatalogueHoldsExactlyTheSourcesTexts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fresh = dir.filePath("fresh.ts");
    QProcess lupdate;
    lupdate.setWorkingDirectory(QStringLiteral(SELVANE_SOURCE_DIR));
    lupdate.start(
        QStringLiteral(SELVANE_LUPDATE),
        {"app/common", "app/cli", "app/window", "-I", ".", "-extensions", "cpp,h",
         "-source-language", "ja", "-target-language", "en", "-locations", "none", "-ts", fresh});
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    const auto inCode = Texts(ReadCatalogue(fresh));
    const auto inCatalogue = Texts(ReadCatalogue(kTsFile));
    for (const auto& [context, source] : inCode)
        EXPECT_TRUE(inCatalogue.contains({context, source}))
            << "not in the catalogue: " << context.toStdString() << ": \"" << source.toStdString()
            << "\"";
    for (const auto& [context, source] : inCatalogue)
        EXPECT_TRUE(inCode.contains({context, source}))
            << "no longer in the code: " << context.toStdString() << ": \"" << source.toStdString()
            << "\"";
    EXPECT_EQ(inCode.size(), inCatalogue.size());
}

TEST(Translations, BuiltInCatalogueGivesEachTranslation) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    ASSERT_TRUE(UseLanguage(UiLanguage::English));
    for (const Entry& e : ReadCatalogue(kTsFile)) {
        const QByteArray context = e.context.toUtf8(), source = e.source.toUtf8();
        EXPECT_EQ(QCoreApplication::translate(context.constData(), source.constData()),
                  e.translation)
            << e.context.toStdString() << ": \"" << e.source.toStdString() << "\"";
    }
    // Back in Japanese, the source texts.
    ASSERT_TRUE(UseLanguage(UiLanguage::Japanese));
    EXPECT_EQ(QCoreApplication::translate("selvane::TForm1", "比較"), QStringLiteral("比較"));
}

}  // namespace
}  // namespace selvane
