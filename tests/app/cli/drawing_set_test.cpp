// Drawing sets: sheets paired as a reviewer pairs them, and selvane-diff --set
// on a set made from the corpus pairs.
#include "app/cli/drawing_set.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <stdexcept>

#include "app/cli/set_run.h"
#include "tests/app/cli/program_runner.h"

namespace {

using selvane::PairDrawings;
using selvane::SheetKey;
using selvane::SheetPair;
using selvane::test::kProgram;
using selvane::test::RunProgram;
using selvane::test::RunResult;

// Each row gives a path and the key it must share with other issues of the sheet. The folder and
// the extension go, case is folded and one trailing mark is cut, so "sub/dir/Plan_A.dxf" becomes
// "plan". The dot in "A-101_REV.C.dxf" belongs to the mark and does not start the extension. A
// mark is kept where cutting it would leave an empty key, as with "_A.dxf".
TEST(DrawingSet, RevisionMarksAreStripped) {
    const std::pair<const char*, const char*> cases[] = {
        {"A-101.dxf", "a-101"},
        {"A-101_A.dxf", "a-101"},
        {"A-101-B.DWG", "a-101"},
        {"A-101-rev2.dxf", "a-101"},
        {"A-101_REV.C.dxf", "a-101"},
        {"A-101 rev 3.dxf", "a-101"},
        {"A-101 (B).dxf", "a-101"},
        {"A-101（C）.dxf", "a-101"},
        {"平面図改1.dxf", "平面図"},
        {"平面図 改.dxf", "平面図"},
        {"sub/dir/Plan_A.dxf", "plan"},
        {"A-101_12.dxf", "a-101_12"},  // a number, no mark
        {"_A.dxf", "_a"},
        {"rev2.dxf", "rev2"},  // nothing but a mark
    };
    for (const auto& [path, key] : cases) EXPECT_EQ(SheetKey(path), key) << path;
}

// The expected lists also fix the order of the result: sorted by the second drawing's path, or the
// first's where there is no second. That is why old/sec-rev2.dxf comes before plan_B.dxf although
// plan_A.dxf sorts before sec-rev1.dwg.
TEST(DrawingSet, PairsByPathThenCaseThenSheetName) {
    struct Case {
        const char* name;
        std::vector<std::string> a, b;
        std::vector<SheetPair> pairs;
    };
    const Case cases[] = {
        {"same paths",
         {"x/1.dxf", "2.dxf"},
         {"2.dxf", "x/1.dxf"},
         {{"2.dxf", "2.dxf"}, {"x/1.dxf", "x/1.dxf"}}},
        {"case differs", {"A.DXF"}, {"a.dxf"}, {{"A.DXF", "a.dxf"}}},
        // The exact path wins over a case-folded one.
        {"exact first", {"a.dxf", "A.dxf"}, {"A.dxf"}, {{"A.dxf", "A.dxf"}, {"a.dxf", ""}}},
        {"revision marks",
         {"plan_A.dxf", "sec-rev1.dwg"},
         {"plan_B.dxf", "old/sec-rev2.dxf"},
         {{"sec-rev1.dwg", "old/sec-rev2.dxf"}, {"plan_A.dxf", "plan_B.dxf"}}},
        // An unmarked drawing still pairs with a marked one.
        {"first issue", {"plan.dxf"}, {"plan(B).dxf"}, {{"plan.dxf", "plan(B).dxf"}}},
        {"added and removed",
         {"gone.dxf", "kept.dxf"},
         {"kept.dxf", "new.dxf"},
         {{"gone.dxf", ""}, {"kept.dxf", "kept.dxf"}, {"", "new.dxf"}}},
        // Several with one sheet name pair in sorted order.
        {"shared name",
         {"p_B.dxf", "p_A.dxf"},
         {"p_D.dxf", "p_C.dxf"},
         {{"p_A.dxf", "p_C.dxf"}, {"p_B.dxf", "p_D.dxf"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SheetPair> got = PairDrawings(c.a, c.b);
        // Must stop the test here, because the loop indexes both lists by the length of the
        // result.
        ASSERT_EQ(got.size(), c.pairs.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].drawing1, c.pairs[i].drawing1) << i;
            EXPECT_EQ(got[i].drawing2, c.pairs[i].drawing2) << i;
        }
        // The order of the listing does not matter.
        std::vector<std::string> a(c.a.rbegin(), c.a.rend()), b(c.b.rbegin(), c.b.rend());
        const std::vector<SheetPair> again = PairDrawings(a, b);
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(again[i].drawing1 + "|" + again[i].drawing2,
                      got[i].drawing1 + "|" + got[i].drawing2);
    }
}

// The names sort by character code, so "B.DWG" comes before "a.dxf", and they are relative to the
// folder with forward slashes. Only the last extension counts, which drops sub/e.dxf.bak, and a
// bare ".dxf" has no name in front of it and is dropped too.
TEST(DrawingSet, CollectsDrawingsOfAnyCaseBelowTheFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name :
         {"a.dxf", "B.DWG", "sub/c.Dxf", "sub/deep/d.dwg", "notes.txt", "sub/e.dxf.bak", ".dxf"}) {
        const QString path = dir.filePath(name);
        // QFile::open creates a file but not its folders, so sub/deep has to exist first.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // Opening for writing is enough to create the file. It stays empty, so the listing has to
        // go by name and not by content.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    std::vector<std::string> found;
    std::string error;
    ASSERT_TRUE(selvane::CollectDrawings(dir.path().toStdString(), found, error));
    EXPECT_EQ(found, (std::vector<std::string>{"B.DWG", "a.dxf", "sub/c.Dxf", "sub/deep/d.dwg"}));
    EXPECT_FALSE(selvane::CollectDrawings(dir.filePath("none").toStdString(), found, error));
    EXPECT_FALSE(error.empty());
}

// A pair whose run throws fails alone, with the reason; the others are run.
TEST(DrawingSet, APairThatThrowsFailsAlone) {
    const std::vector<SheetPair> pairs = {{"a.dxf", "a.dxf"}, {"b.dxf", "b.dxf"}, {"c.dxf", ""}};
    // Takes the place of the real comparison. It throws for a.dxf and reports trouble for what
    // else it is given, so a pair that reaches it cannot come out as anything but failed.
    const selvane::PairRunner runner = [](const selvane::CliOptions& o, std::ostream&,
                                          std::ostream& err, const selvane::JsonWriter&) -> int {
        // The options start with the folders "one" and "two"; the runner must receive them joined
        // with the sheet's path. Without the join this test would not match and the first reason
        // would be the other message.
        if (o.drawing1 == "one/a.dxf") throw std::runtime_error("no memory for a");
        err << "selvane-diff: b.dxf: not a drawing\n";
        return selvane::kExitTrouble;
    };
    selvane::CliOptions options;
    options.drawing1 = "one";
    options.drawing2 = "two";
    const auto results = selvane::CompareSheets(pairs, options, runner, 2, "");
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].status, selvane::SheetStatus::Failed);
    EXPECT_EQ(results[0].reason, "no memory for a");
    EXPECT_EQ(results[1].status, selvane::SheetStatus::Failed);
    // The reason is the runner's error text without the "selvane-diff: " prefix and the line end.
    EXPECT_EQ(results[1].reason, "b.dxf: not a drawing");
    // With no second drawing the status comes from the missing side. Had the pair been run, this
    // runner would have made it Failed.
    EXPECT_EQ(results[2].status, selvane::SheetStatus::Removed);
}

// Gives an empty array when the file cannot be opened, so a caller that needs the content has to
// check for emptiness itself.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that. A failed open ends only this function; the calling
// test records the failure and goes on.
void Put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// "classes: moved M changed C removed R added A" of a two-file run.
std::array<int, 4> TwoFileClasses(const QString& a, const QString& b, const QString& config) {
    const RunResult r = RunProgram(kProgram, {a, b}, config);
    const QRegularExpressionMatch m =
        QRegularExpression("classes: moved (\\d+) changed (\\d+) removed (\\d+) added (\\d+)")
            .match(QString::fromUtf8(r.out));
    // An EXPECT, since an ASSERT cannot be used in a function that returns a value. Without a
    // match the captures are empty and the four counts come back as 0, next to the recorded
    // failure.
    EXPECT_TRUE(m.hasMatch()) << r.err.toStdString();
    return {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
            m.captured(4).toInt()};
}

// Builds two revision folders from the corpus pairs plus hand-made special cases and runs the set
// once with JSON and reports. The JSON is held against separate two-file runs of the same pairs,
// then the index page is checked, and last the text output is read after the failing pairs are
// deleted.
TEST(DrawingSetProgram, CorpusSetPairsComparesAndReports) {
    const QDir corpus(QStringLiteral(SELVANE_CORPUS_DIR) + "/pairs");
    if (!corpus.exists()) GTEST_SKIP() << "no corpus";
    QTemporaryDir dir, config;
    ASSERT_TRUE(dir.isValid() && config.isValid());
    const QString revA = dir.filePath("revA"), revB = dir.filePath("revB");
    // sheet in the set -> (drawing 1, drawing 2)
    std::map<std::string, std::pair<QString, QString>> expected;
    const QStringList names = corpus.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_GE(names.size(), 10);
    for (int i = 0; i < names.size(); ++i) {
        // Pairs 0, 3, 6 and so on go into a subfolder, so the run covers nested paths as well as
        // flat ones.
        const QString sub = i % 3 == 0 ? "sub/" : "";
        const QString rel = sub + names[i] + ".dxf";
        Put(revA + "/" + rel, ReadAll(corpus.filePath(names[i] + "/a.dxf")));
        Put(revB + "/" + rel, ReadAll(corpus.filePath(names[i] + "/b.dxf")));
        expected[rel.toStdString()] = {rel, rel};
    }
    const QByteArray flange = ReadAll(corpus.filePath("qcad_flange/a.dxf"));
    const QByteArray flangeB = ReadAll(corpus.filePath("qcad_flange/b.dxf"));
    // ReadAll hides a failed read, and an empty flange would spoil the special cases below in
    // confusing ways.
    ASSERT_FALSE(flange.isEmpty());
    // An unchanged copy whose name needs escaping, a renamed sheet with revision
    // marks, an added and a removed sheet, a drawing read only partly, one that
    // is none, and a file that is no drawing.
    Put(revA + "/R&D <1>.DXF", flange);
    Put(revB + "/R&D <1>.DXF", flange);
    Put(revA + "/flange_A.dxf", flange);
    // The two names meet only through their common key "flange", as neither the exact nor the
    // case-folded paths agree.
    Put(revB + "/flange-rev2.dxf", flangeB);
    Put(revB + "/new.dxf", flange);
    Put(revA + "/gone.dxf", flange);
    Put(revA + "/broken.dxf", flange);
    Put(revB + "/broken.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n");
    Put(revA + "/garbage.dxf", flange);
    // The length is given because the text holds a zero byte: 7 letters, \0 and \1 make 9. Built
    // from the bare literal, the array would end at the zero.
    Put(revB + "/garbage.dxf", QByteArray("garbage\0\1", 9));
    Put(revB + "/notes.txt", "not a drawing");

    const QString reports = dir.filePath("report");
    const RunResult r = RunProgram(
        kProgram,
        {"--set", "--json", "--jobs", "4", "--size", "320x160", "--report", reports, revA, revB},
        config.path());
    // A failed pair outranks the changed ones, which alone would give 1.
    ASSERT_EQ(r.exitCode, 2) << r.err.toStdString();  // the broken pair
    const QJsonObject root = QJsonDocument::fromJson(r.out).object();
    const QJsonArray sheets = root["sheets"].toArray();
    // The six beyond the corpus are R&D <1>.DXF, the flange pair, new, gone, broken and garbage.
    // The flange pair counts once, and notes.txt is not counted.
    ASSERT_EQ(sheets.size(), names.size() + 6);
    std::map<std::string, QJsonObject> bySheet;
    for (const QJsonValue& v : sheets)
        bySheet[v.toObject()["sheet"].toString().toStdString()] = v.toObject();
    // A sheet name listed twice would overwrite its first entry in the map, so equal sizes prove
    // the names unique.
    ASSERT_EQ(bySheet.size(), static_cast<std::size_t>(sheets.size()));
    // Sorted by sheet, the same on every run.
    EXPECT_EQ(sheets.first().toObject()["sheet"].toString(), "R&D <1>.DXF");

    // The sheet goes by its second drawing's name, or its first's when removed. d1 and d2 are
    // relative to revA and revB, and empty means that side has no drawing. An ASSERT in here
    // leaves only the lambda, so the remaining sheets are still checked.
    const auto check = [&](const std::string& sheet, const char* status, const QString& d1,
                           const QString& d2) {
        SCOPED_TRACE(sheet);
        // Needed before the lookup, as operator[] would insert an empty object for an unknown
        // sheet.
        ASSERT_TRUE(bySheet.count(sheet));
        const QJsonObject s = bySheet[sheet];
        EXPECT_EQ(s["status"].toString(), status);
        EXPECT_EQ(s["drawing1"].toString(), d1.isEmpty() ? QString() : revA + "/" + d1);
        EXPECT_EQ(s["drawing2"].toString(), d2.isEmpty() ? QString() : revB + "/" + d2);
        // toString gives an empty string for null, for a missing key and for "" alike. isNull
        // accepts only an explicit null.
        if (d1.isEmpty()) {
            EXPECT_TRUE(s["drawing1"].isNull());
        }
        if (d2.isEmpty()) {
            EXPECT_TRUE(s["drawing2"].isNull());
        }
        if (s["status"] == "changed" || s["status"] == "unchanged") {
            // The counts of one two-file run of the pair.
            const std::array<int, 4> want =
                TwoFileClasses(revA + "/" + d1, revB + "/" + d2, config.path());
            const QJsonObject classes = s["classes"].toObject();
            // The default of -1 makes a missing or non-numeric count fail; with 0 it would pass as
            // a true count of zero.
            EXPECT_EQ(classes["moved"].toInt(-1), want[0]);
            EXPECT_EQ(classes["changed"].toInt(-1), want[1]);
            EXPECT_EQ(classes["removed"].toInt(-1), want[2]);
            EXPECT_EQ(classes["added"].toInt(-1), want[3]);
            // Changed as the two-file run's exit status says: property and
            // table changes count too.
            EXPECT_EQ(
                RunProgram(kProgram, {revA + "/" + d1, revB + "/" + d2}, config.path()).exitCode ==
                    1,
                s["status"] == "changed");
            ASSERT_FALSE(s["report"].toString().isEmpty());
            const QByteArray pairReport = ReadAll(reports + "/" + s["report"].toString());
            EXPECT_TRUE(pairReport.startsWith("<!DOCTYPE html>"));
        }
    };
    for (const auto& [sheet, files] : expected) {
        // Drops the folder and the extension, which leads from "sub/name.dxf" back to the corpus
        // folder's name.
        const QString name = QFileInfo(QString::fromStdString(sheet)).completeBaseName();
        // The layer move and the colour fix change no geometry but are changes.
        const bool same =
            name == "azmacro_bottom_kicad" || name == "libredwg_example_2000_nochange";
        check(sheet, same ? "unchanged" : "changed", files.first, files.second);
    }
    check("R&D <1>.DXF", "unchanged", "R&D <1>.DXF", "R&D <1>.DXF");
    check("flange-rev2.dxf", "changed", "flange_A.dxf", "flange-rev2.dxf");
    check("new.dxf", "added", "", "new.dxf");
    check("gone.dxf", "removed", "gone.dxf", "");
    check("broken.dxf", "failed", "broken.dxf", "broken.dxf");
    check("garbage.dxf", "failed", "garbage.dxf", "garbage.dxf");
    // The first drawing of both pairs is a good flange, so the reason has to name the file in
    // revB.
    for (const char* failed : {"broken.dxf", "garbage.dxf"})
        EXPECT_TRUE(bySheet[failed]["reason"].toString().contains(revB + "/" + failed))
            << bySheet[failed]["reason"].toString().toStdString();
    EXPECT_EQ(root["totals"].toObject()["failed"].toInt(), 2);
    // The R&D copy and the two corpus pairs named above as unchanged.
    EXPECT_EQ(root["totals"].toObject()["unchanged"].toInt(), 3);

    // The index: escaped, no script, changed sheets first, links to reports
    // that exist.
    const QString index = QString::fromUtf8(ReadAll(reports + "/index.html"));
    EXPECT_TRUE(index.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(index.contains("<meta charset=\"utf-8\">"));
    EXPECT_FALSE(index.contains("<script", Qt::CaseInsensitive));
    EXPECT_TRUE(index.contains("R&amp;D &lt;1&gt;.DXF"));
    EXPECT_FALSE(index.contains("R&D <1>"));
    const QRegularExpression row("<tr class=(\\w+)>");
    QStringList order;
    for (auto it = row.globalMatch(index); it.hasNext();) order << it.next().captured(1);
    ASSERT_EQ(order.size(), sheets.size());
    const QStringList ranks = {"changed", "added", "removed", "failed", "unchanged"};
    // Equal neighbours are fine, so the ranks may only stay or rise. An unknown class has index -1
    // and fails after a known one.
    for (int i = 1; i < order.size(); ++i)
        EXPECT_LE(ranks.indexOf(order[i - 1]), ranks.indexOf(order[i])) << i;
    // Together with the loop this rules out unknown classes, since one in first place would slip
    // past the comparison.
    EXPECT_EQ(order.first(), "changed");
    int links = 0;
    for (auto it = QRegularExpression("<a href=\"([^\"]+)\">").globalMatch(index); it.hasNext();
         ++links)
        EXPECT_TRUE(QFileInfo::exists(reports + "/" + it.next().captured(1)));
    // Every pair compared, the partly read one too; none for the one not read.
    EXPECT_EQ(links, names.size() + 3);
    EXPECT_FALSE(bySheet["garbage.dxf"].contains("report"));

    // The text lines, and the statuses without the broken pair.
    QFile::remove(revB + "/broken.dxf");
    QFile::remove(revA + "/broken.dxf");
    QFile::remove(revB + "/garbage.dxf");
    QFile::remove(revA + "/garbage.dxf");
    const RunResult text = RunProgram(kProgram, {"--set", revA, revB}, config.path());
    // With no failed pair left, the remaining differences decide the status.
    EXPECT_EQ(text.exitCode, 1) << text.err.toStdString();
    // The first drawing's name follows in brackets because it differs from the sheet's; the
    // unchanged R&D line has none.
    EXPECT_TRUE(text.out.contains("changed flange-rev2.dxf (flange_A.dxf): moved "));
    EXPECT_TRUE(text.out.contains("\nadded new.dxf\n"));
    EXPECT_TRUE(text.out.contains("\nremoved gone.dxf\n"));
    EXPECT_TRUE(text.out.contains("unchanged R&D <1>.DXF: moved 0 changed 0 removed 0 added 0\n"));
    EXPECT_TRUE(text.out.endsWith("failed 0\n")) << text.out.toStdString();
}

// The statuses the larger test does not reach: 0 for a set without differences, and 2 when the set
// cannot be run at all.
TEST(DrawingSetProgram, ExitStatusAndBadFolders) {
    const QDir corpus(QStringLiteral(SELVANE_CORPUS_DIR) + "/pairs");
    if (!corpus.exists()) GTEST_SKIP() << "no corpus";
    QTemporaryDir dir, config;
    const QByteArray flange = ReadAll(corpus.filePath("qcad_flange/a.dxf"));
    Put(dir.filePath("a/x.dxf"), flange);
    Put(dir.filePath("b/x.dxf"), flange);
    RunResult r =
        RunProgram(kProgram, {"--set", dir.filePath("a"), dir.filePath("b")}, config.path());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The whole output is compared, so this fixes the wording and the order of the totals, which
    // differs from the order of the rows in the index.
    EXPECT_EQ(r.out,
              "unchanged x.dxf: moved 0 changed 0 removed 0 added 0\n"
              "sheets 1: unchanged 1, changed 0, added 0, removed 0, failed 0\n");
    r = RunProgram(kProgram, {"--set", dir.filePath("a"), dir.filePath("missing")}, config.path());
    EXPECT_EQ(r.exitCode, 2);
    // The message must name the folder that was not found, not just report trouble.
    EXPECT_TRUE(r.err.contains("missing")) << r.err.toStdString();
    r = RunProgram(kProgram,
                   {"--set", "--png", dir.filePath("p.png"), dir.filePath("a"), dir.filePath("b")},
                   config.path());
    // A single picture does not go with a set: both folders are good here, so the status comes
    // from the option, and no picture may be left behind.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("p.png")));
}

}  // namespace
