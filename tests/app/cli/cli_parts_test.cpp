// The parts of selvane-diff run in-process: the option table, JSON text and
// the settings file location.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/cli/cli_options.h"
#include "app/cli/json_report.h"
#include "app/cli/json_text.h"
#include "app/cli/load_problem_text.h"
#include "app/cli/load_warnings.h"
#include "app/common/settings_file.h"
#include "tests/app/cli/english_messages.h"
#include "tests/app/cli/read_only_folder.h"

namespace selvane {
namespace {

// Each row is parsed into its own CliOptions and the result is compared column by column. A row
// that must fail has to give a non-empty error and nothing else about it is checked. What the
// columns cannot hold (the text of a drawing path, --help, --version) is tested by hand after the
// loop.
TEST(CliOptions, CommandLines) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool ok;
        double tolerance;  // NaN: none given
        bool json;
    };
    // NaN marks "no tolerance" because any real number, negative ones included, is a possible
    // tolerance. It compares unequal even to itself, so the loop has to test it with isnan and not
    // with ==.
    const double none = std::numeric_limits<double>::quiet_NaN();
    // The argument after --tolerance is its value even when it starts with a dash, so "-1" is read
    // as a number and not refused as an unknown option. After "--" the opposite holds: "--json" is
    // a file name and the json flag stays false. The accepted tolerances 0.5, 2 and -1 are exact
    // in binary, so they can be compared without a margin.
    const Case cases[] = {
        {"TwoFiles", {"a.dxf", "b.dxf"}, true, none, false},
        {"ToleranceAndJson", {"--tolerance", "0.5", "--json", "a", "b"}, true, 0.5, true},
        {"ToleranceWithEquals", {"a", "--tolerance=2", "b"}, true, 2, false},
        {"NegativeTolerance", {"--tolerance", "-1", "a", "b"}, true, -1, false},
        {"DashDashEndsOptions", {"--", "--json", "b"}, true, none, false},
        {"OneFile", {"a.dxf"}, false, none, false},
        {"ThreeFiles", {"a", "b", "c"}, false, none, false},
        {"UnknownOption", {"--pdf", "x", "a", "b"}, false, none, false},
        {"ShortOption", {"-j", "a", "b"}, false, none, false},
        {"ToleranceNotANumber", {"--tolerance", "abc", "a", "b"}, false, none, false},
        // One reading of a tolerance everywhere: a decimal comma too.
        {"ToleranceComma", {"--tolerance", "0,5", "a", "b"}, true, 0.5, false},
        {"ToleranceTwoSeparators", {"--tolerance", "1.234,5", "a", "b"}, false, none, false},
        {"ToleranceMissingValue", {"a", "b", "--tolerance"}, false, none, false},
        {"SwitchWithValue", {"--json=yes", "a", "b"}, false, none, false},
    };
    for (const Case& c : cases) {
        // Options and error are new for each row, so a flag or message left by one row cannot make
        // the next one pass.
        CliOptions o;
        std::string error;
        const bool ok = ParseCliOptions(c.args, o, error);
        EXPECT_EQ(ok, c.ok) << c.name << ": " << error;
        if (!ok) {
            EXPECT_FALSE(error.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(o.json, c.json) << c.name;
        // Presence is compared before the value. The value is then read only when there is one, so
        // a tolerance missing by mistake is reported here instead of dereferencing an empty
        // optional.
        EXPECT_EQ(o.tolerance.has_value(), !std::isnan(c.tolerance)) << c.name;
        if (o.tolerance) {
            EXPECT_EQ(*o.tolerance, c.tolerance) << c.name;
        }
    }
    CliOptions o;
    std::string error;
    // The table only shows that "--json" after "--" is no switch; this shows where it went, into
    // the first drawing.
    ASSERT_TRUE(ParseCliOptions({"--", "--json", "b"}, o, error));
    EXPECT_EQ(o.drawing1, "--json");
    // --help is accepted with no files at all, although one file without it is an error. The same
    // goes for --version below.
    ASSERT_TRUE(ParseCliOptions({"--help"}, o, error));
    EXPECT_TRUE(o.help);
    // A second CliOptions is needed here: o already has help set, so checking that --version
    // leaves help false would depend on whether the parser clears old flags.
    CliOptions v;
    ASSERT_TRUE(ParseCliOptions({"--version"}, v, error));
    EXPECT_TRUE(v.version);
    EXPECT_FALSE(v.help);
}

// The stderr lines of a partial load: the words for the loader's typed
// outcome, a line for each fault, each naming the file, in either language.
TEST(LoadWarnings, ALineForEachFault) {
    ReadOutcome badPair;
    badPair.end = ReadEnd::BadPair;
    badPair.pair = 4;
    badPair.codeLine = "10";
    badPair.valueLine = "1,5";
    ReadOutcome cutShort;
    cutShort.end = ReadEnd::CutShort;
    struct Text {
        std::string ja, en;
    };
    const Text cutText{
        "a.dxf: ファイルがセクションの途中で終わっています（ENDSEC がありません）．読めた分だけを"
        "比較します",
        "a.dxf: the file ends inside a section (no ENDSEC); only what it holds is compared"};
    const Text pairText{
        "a.dxf: 不正な値で読み込みを止めました（行 7:10/8:1,5）．その前までを比較します",
        "a.dxf: reading stopped at a bad value (lines 7:10/8:1,5); only what came before it is "
        "compared"};
    // This text and the next one both belong to BlockExpansion::Partial; blocksTooLarge picks
    // between them. The too-large text replaces the general one, so a load gives one of the two
    // and not both.
    const Text blocksText{
        "a.dxf: ブロック参照を展開しきれませんでした．展開できた分だけを比較します",
        "a.dxf: the block references could not all be expanded; only what was expanded is "
        "compared"};
    const Text tooLargeText{
        "a.dxf: ブロック定義の中で入れ子になったブロック参照を展開すると，図面が持てる線の数を"
        "超えます．参照 2 段より深い入れ子は省きます",
        "a.dxf: the block references nested in block definitions would make more lines than a "
        "drawing may hold; the nesting beyond two references is left out"};
    // The English text needs "1 reference" here and "3 references" in the next one. The Japanese
    // differs only in the number.
    const Text oneCycleText{
        "a.dxf: ブロック「A」は（直接または他のブロックを通して）自分自身を配置しています．"
        "1 回だけ配置し，循環を断ちます（参照 1 個）",
        "a.dxf: block \"A\" places itself (directly or through other blocks); it is placed once "
        "and the cycle is cut (1 reference)"};
    const Text threeCyclesText{
        "a.dxf: ブロック「A」は（直接または他のブロックを通して）自分自身を配置しています．"
        "1 回だけ配置し，循環を断ちます（参照 3 個）",
        "a.dxf: block \"A\" places itself (directly or through other blocks); it is placed once "
        "and the cycle is cut (3 references)"};
    // The lines are listed in the order they must come out: the reading fault first, then the
    // block expansion, then the cut cycles. An empty list means that no warning may be given.
    struct Case {
        const char* name;
        LoadStatus status;
        ReadOutcome read;
        BlockExpansion blocks;
        bool blocksTooLarge;
        std::int64_t cyclesCut;
        std::vector<Text> lines;
    };
    // The rows take each fault alone and then in pairs, to show that one line does not suppress
    // another. The failed row sets a bad pair, a partial expansion and a cut cycle together and
    // still expects nothing, so the status has to be looked at before the faults are.
    const Case cases[] = {
        {"complete", LoadStatus::Ok, {}, BlockExpansion::Complete, false, 0, {}},
        {"cut short", LoadStatus::Ok, cutShort, BlockExpansion::Complete, false, 0, {cutText}},
        {"bad pair", LoadStatus::Ok, badPair, BlockExpansion::Complete, false, 0, {pairText}},
        {"blocks", LoadStatus::Ok, {}, BlockExpansion::Partial, false, 0, {blocksText}},
        {"bad pair and blocks",
         LoadStatus::Ok,
         badPair,
         BlockExpansion::Partial,
         false,
         0,
         {pairText, blocksText}},
        {"nesting too large", LoadStatus::Ok, {}, BlockExpansion::Partial, true, 0, {tooLargeText}},
        {"one cycle", LoadStatus::Ok, {}, BlockExpansion::Complete, false, 1, {oneCycleText}},
        {"three cycles",
         LoadStatus::Ok,
         cutShort,
         BlockExpansion::Complete,
         false,
         3,
         {cutText, threeCyclesText}},
        // A failed load has its message instead.
        {"failed", LoadStatus::Unreadable, badPair, BlockExpansion::Partial, false, 1, {}},
    };
    for (const UiLanguage language : {UiLanguage::Japanese, UiLanguage::English}) {
        // LoadWarnings is given no language, so the messages object has to stay in scope while all
        // the rows of this language run. If it could not be set up, the comparisons would mean
        // nothing, hence the ASSERT.
        const test::MessagesIn messages(language);
        ASSERT_TRUE(messages.ok);
        for (const Case& c : cases) {
            LoadResult result;
            result.status = c.status;
            result.read = c.read;
            result.blocks = c.blocks;
            result.blocksTooLarge = c.blocksTooLarge;
            result.blockCyclesCut = c.cyclesCut;
            // The block name is set in all rows, even those with no cycle cut. The count alone
            // must decide whether the cycle line appears.
            result.firstCycleBlock = "A";
            std::vector<std::string> expected;
            for (const Text& t : c.lines)
                expected.push_back(language == UiLanguage::English ? t.en : t.ja);
            // The whole list is compared, so an extra line, a missing one or a changed order fails
            // as well as a wrong word.
            EXPECT_EQ(LoadWarnings("a.dxf", result), expected)
                << c.name << (language == UiLanguage::English ? " (en)" : " (ja)");
        }
    }
}

// The line for a drawing that did not load: one per problem the loader
// names, the English as scripts have matched it all along.
TEST(LoadProblemText, ALineForEachProblem) {
    struct Case {
        LoadProblem problem;
        const char* ja;
        const char* en;
    };
    // The size check below compares the number of rows with the numeric value of Unknown. A
    // problem added to the enum before Unknown raises that value and fails the check until it has
    // a row here. Only the count is checked, so a problem listed twice could hide one left out.
    const Case cases[] = {
        {LoadProblem::NoSuchFile, "p.dxf: ファイルがありません", "p.dxf: no such file"},
        {LoadProblem::IsAFolder, "p.dxf: フォルダーです", "p.dxf: is a folder"},
        {LoadProblem::CannotRead, "p.dxf: 読み込めません", "p.dxf: cannot be read"},
        {LoadProblem::CannotOpen, "p.dxf: 開けません", "p.dxf: cannot be opened"},
        {LoadProblem::NotReadableAsDxf, "p.dxf: DXF ファイルとして読み込めません",
         "p.dxf: cannot be read as a DXF file"},
        {LoadProblem::NotADrawing, "p.dxf: .dxf でも .dwg でもないファイルです",
         "p.dxf: not a .dxf or .dwg file"},
        {LoadProblem::DwgWithoutConverter,
         "p.dxf: DWG ファイルです．読み込むにはテキスト DXF への変換プログラムが必要です",
         "p.dxf: a DWG file; a converter to text DXF is needed to read it"},
        {LoadProblem::DwgConverterNotSetUp,
         "p.dxf: DWG ファイルです．読み込むための変換プログラムが設定されていません",
         "p.dxf: a DWG file; no converter is set up to read it"},
        {LoadProblem::DwgDataWithoutConverter,
         "p.dxf: DWG のデータを含んでいます．読み込むにはテキスト DXF への変換プログラムが必要です",
         "p.dxf: holds DWG data; a converter to text DXF is needed to read it"},
        {LoadProblem::BinaryDxfWithoutConverter,
         "p.dxf: バイナリ DXF です．読み込むにはテキスト DXF への変換プログラムが必要です",
         "p.dxf: is a binary DXF; a converter to text DXF is needed to read it"},
        {LoadProblem::ConverterMadeNoCopy, "p.dxf: 変換プログラムは DXF のコピーを作りませんでした",
         "p.dxf: the converter made no DXF copy"},
        {LoadProblem::NoDxfDrawing,
         "p.dxf: DXF の図面がありません（セクションも終わりの印もありません）",
         "p.dxf: holds no DXF drawing (no section and no end marker in it)"},
        {LoadProblem::OutOfMemory, "p.dxf: 読み込むためのメモリーが足りません",
         "p.dxf: not enough memory to load it"},
        {LoadProblem::TooLarge, "p.dxf: 図面が大きすぎて読み込めません",
         "p.dxf: the drawing is too large to load"},
        {LoadProblem::Unexpected, "p.dxf: 読み込みに失敗しました（vector::reserve）",
         "p.dxf: vector::reserve"},
        {LoadProblem::Unknown, "p.dxf: 読み込みに失敗しました", "p.dxf: loading failed"},
    };
    // Every problem but None has its row.
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(LoadProblem::Unknown));
    for (const UiLanguage language : {UiLanguage::Japanese, UiLanguage::English}) {
        const test::MessagesIn messages(language);
        ASSERT_TRUE(messages.ok);
        for (const Case& c : cases) {
            LoadResult result;
            // The status is derived from the problem with StatusOf and not given in the table, so
            // that a row cannot pair a problem with a status that does not belong to it.
            result.status = StatusOf(c.problem);
            result.problem = c.problem;
            // Unexpected is the one row whose text contains the loader's own message. Japanese
            // puts it in brackets after a fixed phrase, while English prints it bare after the
            // file name. The other rows leave the message empty, so their words must come from the
            // problem alone.
            if (c.problem == LoadProblem::Unexpected) result.message = "vector::reserve";
            EXPECT_EQ(LoadProblemText("p.dxf", result),
                      language == UiLanguage::English ? c.en : c.ja)
                << LoadProblemName(c.problem);
        }
    }
}

// git's external diff call: seven arguments, nine for a rename; /dev/null
// with "." for the side that does not exist. Two files stay the plain form.
TEST(CliOptions, GitExternalDiffCall) {
    // Forty hex digits, the length of a SHA-1 object name. The same value does for both sides, as
    // the tests look only at its form.
    const std::string hex = "0123456789abcdef0123456789abcdef01234567";
    // git passes the path, then file, object name and mode for the old side, then the same three
    // for the new side. The drawings are the files to open, often temporary copies; the labels are
    // what the user should see, built from the path with a/ or b/ before it.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool ok;
        const char* drawing1;
        const char* drawing2;
        const char* label1;
        const char* label2;
    };
    // A missing side keeps "/dev/null" as its label, without a prefix. For a rename the second
    // label comes from the eighth argument, the new path. WithOptions has nine arguments in all,
    // as many as a rename, so options must be taken out before the rest are counted: 9 - 2 = 7.
    // Seven arguments are not enough by themselves: a malformed object name or mode makes the call
    // an error. Two files stay a plain call without labels even when one is /dev/null.
    const Case cases[] = {
        {"Modified",
         {"plan.dxf", "/tmp/x_plan.dxf", hex, "100644", "plan.dxf", hex, "100644"},
         true,
         "/tmp/x_plan.dxf",
         "plan.dxf",
         "a/plan.dxf",
         "b/plan.dxf"},
        {"Added",
         {"new.dxf", "/dev/null", ".", ".", "new.dxf", hex, "100644"},
         true,
         "/dev/null",
         "new.dxf",
         "/dev/null",
         "b/new.dxf"},
        {"Deleted",
         {"old.dxf", "/tmp/y_old.dxf", hex, "100644", "/dev/null", ".", "."},
         true,
         "/tmp/y_old.dxf",
         "/dev/null",
         "a/old.dxf",
         "/dev/null"},
        {"Renamed",
         {"old.dxf", "/tmp/z.dxf", hex, "100644", "new.dxf", hex, "100644", "new.dxf",
          "similarity index 90%\nrename from old.dxf\nrename to new.dxf\n"},
         true,
         "/tmp/z.dxf",
         "new.dxf",
         "a/old.dxf",
         "b/new.dxf"},
        {"WithOptions",
         {"--tolerance", "0.5", "p", "/tmp/p", hex, "100644", "p", hex, "100755"},
         true,
         "/tmp/p",
         "p",
         "a/p",
         "b/p"},
        {"BadObjectName",
         {"p", "/tmp/p", "xyz", "100644", "p", hex, "100644"},
         false,
         "",
         "",
         "",
         ""},
        {"BadMode", {"p", "/tmp/p", hex, "rw-r--r--", "p", hex, "100644"}, false, "", "", "", ""},
        {"EightFiles", {"a", "b", "c", "d", "e", "f", "g", "h"}, false, "", "", "", ""},
        {"PlainTwoFiles", {"/dev/null", "b.dxf"}, true, "/dev/null", "b.dxf", "", ""},
    };
    for (const Case& c : cases) {
        CliOptions o;
        std::string error;
        const bool ok = ParseCliOptions(c.args, o, error);
        EXPECT_EQ(ok, c.ok) << c.name << ": " << error;
        if (!ok) {
            EXPECT_FALSE(error.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(o.drawing1, c.drawing1) << c.name;
        EXPECT_EQ(o.drawing2, c.drawing2) << c.name;
        EXPECT_EQ(o.label1, c.label1) << c.name;
        EXPECT_EQ(o.label2, c.label2) << c.name;
        // There is no column for calledByGit; a row expects it exactly when it expects a label.
        // The labels are wrapped in std::string because != on two char pointers would compare
        // addresses and not text.
        EXPECT_EQ(o.calledByGit, std::string(c.label1) != "" || std::string(c.label2) != "")
            << c.name;
    }
}

// Qt's parser is the judge here: whatever JsonString makes of the bytes must parse as JSON and
// give back the expected text. The exact escapes it chooses are left open.
TEST(JsonText, StringsReadBackWhateverTheBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        QString expected;
    };
    // Bytes that are not valid UTF-8 become one U+FFFD each: the two bytes of the cut sequence
    // give two, the three of the encoded surrogate give three. StrayByte is written as two
    // literals because "b" is a hex digit and would otherwise be read as part of the \xFF escape.
    // Strings holding a zero byte are given with their length, as a plain literal would stop at
    // the zero; the 9 in ControlCharacters counts eight characters and the terminating zero.
    const Case cases[] = {
        {"Plain", "ABC", "ABC"},
        {"QuoteAndBackslash", "say \"\\P\"", "say \"\\P\""},
        {"ControlCharacters", std::string("a\tb\nc\x01\x1f\x7f", 9),
         QString::fromUtf8("a\tb\nc\x01\x1f\x7f", 9)},
        {"Japanese", "居間 ドア", QString::fromUtf8("居間 ドア")},
        {"Emoji", "\xF0\x9F\x93\x90", QString::fromUtf8("\xF0\x9F\x93\x90")},
        {"StrayByte",
         "a\xFF"
         "b",
         QString::fromUtf8("a\xEF\xBF\xBD"
                           "b")},
        {"CutSequence", "\xE5\xB1", QString::fromUtf8("\xEF\xBF\xBD\xEF\xBF\xBD")},
        {"Surrogate", "\xED\xA0\x80", QString::fromUtf8("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD")},
        {"NulByte", std::string("a\0b", 3), QString::fromUtf8("a\0b", 3)},
    };
    for (const Case& c : cases) {
        // The string is put into an array because a QJsonDocument holds an array or an object at
        // its top, not a bare string.
        const std::string doc = "[" + JsonString(c.bytes) + "]";
        QJsonParseError error;
        const QJsonDocument parsed =
            QJsonDocument::fromJson(QByteArray::fromStdString(doc), &error);
        // A document that does not parse would read back as an empty string and hide the cause, so
        // the test stops here and prints the text.
        ASSERT_EQ(error.error, QJsonParseError::NoError) << c.name << ": " << doc;
        EXPECT_EQ(parsed.array().at(0).toString(), c.expected) << c.name;
    }
}

// The document through Qt's writer: numbers JSON cannot hold become null,
// bytes that are not UTF-8 become U+FFFD, and everything reads back.
TEST(JsonReport, NumbersAndTextsStayValid) {
    // The coordinates of a difference are long double while a JSON number is read back as a
    // double, so the test needs values that do not survive the step as well as ones that do.
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    CompareSlots slots;
    slots.Drawing1.fileName = "plan\xFF.dxf";
    slots.Drawing1.version = "AC1015";
    // Two default lines are enough for the primitive count, and they make index 1 of the LINE
    // difference below point at a line that exists.
    slots.Drawing1.Lines.resize(2);
    // Each entry is the kind, the index counted from zero, the coordinates and the text. 1e4000L
    // is finite where long double has a wider exponent range than double and is infinite
    // elsewhere; both must end as null.
    slots.Drawing1Diffs = {{kLineKind, 1, {-12.5L, 1e300L, 0}, ""},
                           {kTextKind, 0, {nan, inf, 0}, "caf\xC3\xA9 \xE5\xB1"},
                           {kTextKind, 1, {0.1L, 1e4000L, 0}, "\"\t\x01"}};
    std::ostringstream out;
    // The tolerance comes first, then the times for the first load, the second load and the
    // comparison, in milliseconds. The report gives seconds: 12 becomes 0.012 and 1000 becomes 1.
    WriteJsonReport(out, slots, {0.1, 12, 1000, 0, {}});
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(out.str()), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << out.str();
    const QJsonObject root = doc.object();
    EXPECT_EQ(root["tolerance"].toDouble(), 0.1);
    const QJsonObject d1 = root["drawing1"].toObject();
    EXPECT_EQ(d1["file"].toString(), QString::fromUtf8("plan\uFFFD.dxf"));
    EXPECT_EQ(d1["version"].toString(), "AC1015");
    // Comparing whole objects also checks the set of keys: a kind with no entries must still be
    // there with 0, and no further key may appear.
    EXPECT_EQ(d1["primitives"].toObject(),
              (QJsonObject{{"LINE", 2}, {"CIRCLE", 0}, {"ARC", 0}, {"TEXT", 0}}));
    // The total is the sum over the kinds, here 1 line and 2 texts.
    EXPECT_EQ(d1["differences"].toObject(),
              (QJsonObject{{"LINE", 1}, {"CIRCLE", 0}, {"ARC", 0}, {"TEXT", 2}, {"total", 3}}));
    const QJsonArray list = d1["list"].toArray();
    ASSERT_EQ(list.size(), 3);
    // The index is written twice: "idx" counts from zero as in the program and "number" from one
    // for people, so 1 gives 2. The class is "removed" because the entry belongs to the first
    // drawing. Adding a field to the report means adding it here too, since the whole object is
    // compared.
    EXPECT_EQ(list[0].toObject(), (QJsonObject{{"kind", "LINE"},
                                               {"idx", 1},
                                               {"number", 2},
                                               {"x", -12.5},
                                               {"y", 1e300},
                                               {"text", ""},
                                               {"plain", ""},
                                               {"class", "removed"},
                                               {"layer", ""},
                                               {"space", "model"},
                                               {"hidden", false}}));
    EXPECT_TRUE(list[1].toObject()["x"].isNull());  // NaN
    EXPECT_TRUE(list[1].toObject()["y"].isNull());  // infinity
    EXPECT_EQ(list[1].toObject()["text"].toString(),
              QString::fromUtf8("caf\u00E9 \uFFFD\uFFFD"));  // one per byte
    // 0.1L and the double 0.1 are different approximations where long double is wider. The written
    // number must still read back as the double.
    EXPECT_EQ(list[2].toObject()["x"].toDouble(), 0.1);
    EXPECT_TRUE(list[2].toObject()["y"].isNull());  // beyond a double
    EXPECT_EQ(list[2].toObject()["text"].toString(), "\"\t\x01");
    EXPECT_EQ(root["drawing2"].toObject()["list"].toArray().size(), 0);
    EXPECT_EQ(root["seconds"].toObject(),
              (QJsonObject{{"load1", 0.012}, {"load2", 1}, {"compare", 0}}));
}

// The folder must exist already, and an existing file is emptied first. The file is closed when f
// goes out of scope, so the bytes are written out before the caller goes on. A failed ASSERT
// leaves only this function: the calling test is marked as failed but keeps running.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Beside the programs only in a build tree (beside the window) or in a
// portable folder that already holds the file; an installed program, under a
// prefix's bin/, always uses the user's file, even where it could write.
TEST(SettingsFile, BesideOnlyInABuildTreeOrAPortableFolder) {
    struct Case {
        const char* name;
        const char* folder;              // the programs' folder, under the case's root
        std::vector<const char*> files;  // made under the root first
        bool beside;
    };
    // Neighbouring rows differ in one fact each. CMakeCache.txt two folders up counts only
    // together with the window's own program, so selvane-diff's folder in the same tree does not
    // qualify. A settings file already there is enough without the window. A folder named bin
    // outweighs both, whether it holds a selvane.ini or lies inside a build tree.
    const Case cases[] = {
        {"EmptyFolder", "prog", {}, false},
        {"WindowOutsideABuildTree", "prog", {"prog/selvane"}, false},
        {"WindowInABuildTree",
         "build/app/window",
         {"build/CMakeCache.txt", "build/app/window/selvane"},
         true},
        {"OtherProgramInABuildTree",
         "build/app/cli",
         {"build/CMakeCache.txt", "build/app/cli/selvane-diff"},
         false},
        {"PortableFolder", "prog", {"prog/selvane", "prog/selvane.ini"}, true},
        {"PortableFolderWithoutTheWindow", "prog", {"prog/selvane.ini"}, true},
        {"InstalledUnderAPrefix", "usr/bin", {"usr/bin/selvane"}, false},
        {"InstalledWithAFileLeftBeside",
         "usr/bin",
         {"usr/bin/selvane", "usr/bin/selvane.ini"},
         false},
        {"InstalledInsideABuildTree",
         "build/stage/bin",
         {"build/CMakeCache.txt", "build/stage/bin/selvane"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root, config;
        ASSERT_TRUE(root.isValid() && config.isValid());
        // The user's configuration folder is moved to a temporary one before LocateSettings is
        // called, so the result does not depend on the account running the test and its real
        // settings are not touched.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        const QDir dir(root.path());
        dir.mkpath(c.folder);
        for (const char* file : c.files) {
            // Files may lie outside the programs' folder, such as build/CMakeCache.txt, so each
            // one's parent folder is made first; WriteFile does not create folders.
            dir.mkpath(QFileInfo(dir.filePath(file)).path());
            WriteFile(dir.filePath(file), "");
        }
        const QString folder = dir.filePath(c.folder);
        const SettingsLocation where = LocateSettings(folder);
        EXPECT_EQ(where.besidePrograms, c.beside);
        // The path is checked along with the flag, so the two parts of the result cannot disagree.
        EXPECT_EQ(where.file, c.beside ? QDir(folder).filePath("selvane.ini")
                                       : QDir(config.path()).filePath("selvane/selvane.ini"));
        // The temporary folder is deleted at the end of this pass, so the variable must not go on
        // pointing at it. No ASSERT of this test stands between setting and clearing it.
        qunsetenv("XDG_CONFIG_HOME");
    }
}

// The window and selvane-diff both ask LocateSettings; in a folder they cannot
// write, a file beside them is left alone (the window could never save it) and
// both use the user's file.
TEST(SettingsFile, ReadOnlyProgramFolderUsesTheUsersFile) {
    QTemporaryDir program, config;
    ASSERT_TRUE(program.isValid() && config.isValid());
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // With the window and a settings file both present, this is the PortableFolder case above,
    // which uses the file beside. Only the write protection can turn the answer to the user's
    // file.
    WriteFile(QDir(program.path()).filePath("selvane"), "");
    WriteFile(QDir(program.path()).filePath("selvane.ini"), "[Param]\ng_faz=0.5\n");
    QString why;
    // The lookup has to run while the folder is read-only, so it is passed in as a function. Path
    // and side are joined into one string to bring both out. An empty result means the folder
    // could not be made read-only, and why then holds the reason.
    const auto found = test::WhileReadOnly(
        program.path(),
        [&] {
            const SettingsLocation where = LocateSettings(program.path());
            return where.file + (where.besidePrograms ? " beside" : " per-user");
        },
        why);
    // This comes before the skip, because GTEST_SKIP returns from the test and would leave the
    // variable set for later ones.
    qunsetenv("XDG_CONFIG_HOME");
    if (!found) GTEST_SKIP() << why.toStdString();
    EXPECT_EQ(*found, QDir(config.path()).filePath("selvane/selvane.ini") + " per-user");
    // Nothing of the probe is left behind.
    EXPECT_EQ(QDir(program.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"selvane", "selvane.ini"}));
}

TEST(SettingsFile, ToleranceOrItsDefault) {
    struct Case {
        const char* name;
        const char* contents;  // nullptr: no file
        double fallback;
        double tolerance;
    };
    // The row with 0.25 shows that the fallback is the value passed in and not a fixed 0.1, which
    // the other fallback rows could not tell apart.
    const Case cases[] = {
        {"no file", nullptr, 0.1, 0.1},
        {"no key", "[Form]\nLeft=10\n", 0.1, 0.1},
        {"not a number", "[Param]\ng_faz=abc\n", 0.1, 0.1},
        {"not a number, other fallback", "[Param]\ng_faz=abc\n", 0.25, 0.25},
        {"a number", "[Param]\ng_faz=0.5\n", 0.1, 0.5},
        {"a whole number", "[Param]\ng_faz=2\n", 0.1, 2},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file of its own for each case: QSettings keeps what it read of a
        // path, and a rewrite of the same length within one tick of the file
        // clock looks unchanged to it.
        const QString file = QDir(dir.path()).filePath(QString("selvane-%1.ini").arg(n++));
        // The row without a file still uses up a number, so its path is one that no other row has
        // written.
        if (c.contents != nullptr) WriteFile(file, c.contents);
        EXPECT_EQ(SettingsTolerance(file, c.fallback), c.tolerance);
    }
}

// The one reader of the stored tolerance, used by the window and by
// selvane-diff: the stored form, and the decimal comma earlier versions wrote
// in such number formats (unquoted, QSettings reads "0,5" as a list).
TEST(SettingsFile, ToleranceSettingForms) {
    struct Case {
        const char* name;
        QVariant stored;
        bool ok;
        double value;
    };
    // A single comma is a decimal separator and not a thousands mark: "1,234" is 1.234, not 1234.
    // Two separators of either sort are refused instead of guessed at. A list is accepted only as
    // the two halves of one number, so "0","5" is 0.5 while three items are refused. "inf" is
    // refused although common number parsers accept it.
    const Case cases[] = {
        {"Point", QString("0.5"), true, 0.5},
        {"Comma", QString("0,5"), true, 0.5},
        {"UnquotedCommaList", QStringList{"0", "5"}, true, 0.5},
        {"Integer", QString("2"), true, 2},
        {"Blanks", QString(" 0,25 "), true, 0.25},
        {"Exponent", QString("1e-3"), true, 0.001},
        {"CommaThousandths", QString("1,234"), true, 1.234},
        {"Negative", QString("-0,5"), true, -0.5},
        {"PointAndComma", QString("1.234,5"), false, 0},
        {"TwoCommas", QString("1,2,3"), false, 0},
        {"ThreeItemList", QStringList{"1", "2", "3"}, false, 0},
        {"Word", QString("abc"), false, 0},
        {"Empty", QString(""), false, 0},
        {"Infinite", QString("inf"), false, 0},
        {"LoneComma", QString(","), false, 0},
        {"Missing", QVariant(), false, 0},
    };
    for (const Case& c : cases) {
        // Reading takes two steps: StoredText turns the stored variant into text, and
        // ParseTolerance turns the text into a number. Either may find nothing, and the table does
        // not say which one refuses a row.
        const std::optional<QString> text = StoredText(c.stored);
        const std::optional<double> value =
            text ? ParseTolerance(text->toStdString()) : std::nullopt;
        EXPECT_EQ(value.has_value(), c.ok) << c.name;
        // -99 stands for "no value" on both sides, which works because no row expects it as a
        // tolerance.
        EXPECT_EQ(value.value_or(-99), c.ok ? c.value : -99) << c.name;
    }
}

// Written in one form, whatever the user's number format; read back exactly.
TEST(SettingsFile, ToleranceIsStoredWithADecimalPoint) {
    // Fifteen significant digits are kept, so 0.123456789012345678 is stored as 0.123456789012346.
    // Small values go over to exponent form, as 1e-07 shows.
    const std::pair<double, const char*> cases[] = {
        {0.5, "0.5"},    {2, "2"},
        {0.1, "0.1"},    {0.123456789012345678, "0.123456789012346"},
        {1e-7, "1e-07"}, {12345.5, "12345.5"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatToleranceForFile(value), QString(text)) << text;
        // The value read back is compared with the number the text stands for and not with the
        // original, because the long fraction loses its last digits when it is written.
        EXPECT_EQ(ParseTolerance(FormatToleranceForFile(value).toStdString()),
                  QString(text).toDouble())
            << text;
    }
}

// Each file its own name: QSettings answers a path it has read from its cache.
TEST(SettingsFile, ToleranceWithADecimalCommaIsReadAndABadOneIsNamed) {
    // The expected problem is English text, so the English messages must be in place before
    // SettingsTolerance makes it.
    const test::EnglishMessages english;
    ASSERT_TRUE(english.ok);
    QTemporaryDir dir;
    struct Case {
        const char* name;
        const char* ini;
        double tolerance;
        const char* problem;
    };
    // Unquoted, 0,5 reaches the reader as a list; quoted, 0,75 reaches it as a string; both must
    // work. A missing key gives the fallback without a problem, while a value that is no number
    // gives the fallback and a message quoting it.
    const Case cases[] = {
        {"comma", "[Param]\ng_faz=0,5\n", 0.5, ""},
        {"quoted", "[Param]\ng_faz=\"0,75\"\n", 0.75, ""},
        {"point", "[Param]\ng_faz=0.5\n", 0.5, ""},
        {"word", "[Param]\ng_faz=abc\n", 0.1, "the tolerance \"abc\" is not a number"},
        {"absent", "[Form]\nLeft=1\n", 0.1, ""},
    };
    for (const Case& c : cases) {
        const QString file = QDir(dir.path()).filePath(QString(c.name) + ".ini");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.ini);
        // The file is closed before it is read, as the bytes may still be in QFile's buffer until
        // then.
        f.close();
        std::string problem;
        EXPECT_EQ(SettingsTolerance(file, 0.1, &problem), c.tolerance) << c.name;
        // An empty expected problem means that nothing may be reported. Otherwise the message must
        // start with the full path of the file, which is known only here and so cannot stand in
        // the table.
        if (*c.problem)
            EXPECT_EQ(problem, file.toStdString() + ": " + c.problem) << c.name;
        else
            EXPECT_EQ(problem, "") << c.name;
    }
}

}  // namespace
}  // namespace selvane
