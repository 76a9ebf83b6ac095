// selvane-diff with DWG and binary DXF: the converter it picks, the seven
// arguments it passes, where the copies go (a private temporary folder that
// goes away), its failures, and the bundled converter on the corpus twins.
#include "app/cli/cli_converter.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <iostream>
#include <map>
#include <string>

#include "tests/app/cli/program_runner.h"
#include "tests/converter/dwg_support.h"

namespace {

using selvane::test::kProgram;
using selvane::test::RunProgram;
using selvane::test::RunResult;

const QByteArray kDrawing =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1021\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n0\n0\nCIRCLE\n8\n0\n10\n50\n20\n50\n40\n10\n"
    "0\nENDSEC\n0\nEOF\n";

// A stand-in converter: records its arguments, then copies payload.dxf to
// where the copy belongs (".dxf" for a DWG source), or fails with status 5;
// with a file "complain" beside it, it writes the copy and exits with status 1
// (a converter that could not convert everything).
const char kFakeConverter[] = R"(#!/bin/sh
here=$(dirname "$0")
printf '%s\n' "$@" > "$here/args.txt"
[ -f "$here/fail" ] && { echo "fake: broken input" >&2; exit 5; }
if [ -f "$here/hang" ]; then
  # Half a copy, then a child that waits: neither may outlive the run.
  echo "0" > "$2/plan.dxf"
  sleep 600 &
  echo "$$ $!" > "$here/pids"
  wait
fi
if [ -f "$here/flood" ]; then
  head -c 20000000 /dev/zero | tr '\0' 'x' >&2
  echo "fake: the last line" >&2
fi
name=$7
case "$name" in *.dwg|*.DWG) name="${name%.*}.dxf" ;; esac
cp "$here/payload.dxf" "$2/$name"
[ -f "$here/complain" ] && { echo "fake: some objects skipped" >&2; exit 1; }
exit 0
)";

class Converting : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(user_.isValid() && config_.isValid() && tools_.isValid() && tmp_.isValid());
        drawing_ = Write(user_.path(), "drawing.dxf", kDrawing);
        dwg_ = Write(user_.path(), "plan.dwg", QByteArray("AC1032\0\0\0\0", 10));
        binary_ = Write(user_.path(), "bin.dxf", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22));
        fake_ = Write(tools_.path(), "fake-convert", kFakeConverter);
        QFile::setPermissions(fake_, QFile::permissions(fake_) | QFile::ExeOwner);
        Write(tools_.path(), "payload.dxf", kDrawing);
        env_.insert("TMPDIR", tmp_.path());
    }
    static QString Write(const QString& dir, const QString& name, const QByteArray& bytes) {
        const QString path = QDir(dir).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    RunResult Diff(const QStringList& args, const QString& program = kProgram) {
        return RunProgram(program, args, config_.path(), env_);
    }
    QStringList Arguments() const {
        QFile f(QDir(tools_.path()).filePath("args.txt"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // The user's folder holds only their files; no copy is left anywhere.
    void ExpectNothingWritten() const {
        EXPECT_EQ(QDir(user_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name),
                  QStringList({"bin.dxf", "drawing.dxf", "plan.dwg"}));
        EXPECT_TRUE(QDir(tmp_.path()).isEmpty()) << "a copy was left in the temporary folder";
    }

    QTemporaryDir user_, config_, tools_, tmp_;
    QString drawing_, dwg_, binary_, fake_;
    QProcessEnvironment env_;
};

TEST_F(Converting, CopiesAreComparedAndGoAwayWithTheRun) {
    struct Case {
        const char* name;
        QString source;
        const char* copyName;
    };
    const Case cases[] = {{"DwgByName", dwg_, "plan.dxf"}, {"BinaryDxf", binary_, "bin.dxf"}};
    for (const Case& c : cases) {
        const RunResult r = Diff({"--converter", fake_, c.source, drawing_});
        EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err.toStdString();
        const QStringList args = Arguments();
        ASSERT_EQ(args.size(), 7) << c.name;
        EXPECT_EQ(args[0], user_.path()) << c.name;
        EXPECT_TRUE(args[1].startsWith(tmp_.path() + "/selvane-diff-")) << args[1].toStdString();
        EXPECT_EQ(args.mid(2, 4), QStringList({"ACAD2000", "DXF", "0", "0"})) << c.name;
        EXPECT_EQ(args[6], QFileInfo(c.source).fileName()) << c.name;
        ExpectNothingWritten();
    }
    // Two DWG files of one name in different folders get folders of their own.
    QTemporaryDir other;
    const QString sameName = Write(other.path(), "plan.dwg", QByteArray("AC1032\0\0\0\0", 10));
    EXPECT_EQ(Diff({"--converter", fake_, dwg_, sameName}).exitCode, 0);
    EXPECT_TRUE(Arguments()[1].startsWith(tmp_.path() + "/selvane-diff-"));
    ExpectNothingWritten();
}

TEST_F(Converting, FailuresAreTroubleWithTheReason) {
    Write(tools_.path(), "fail", "");
    RunResult r = Diff({"--converter", fake_, drawing_, dwg_});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("fake: broken input")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("plan.dwg: the converter ended with status 5"))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());

    r = Diff({"--converter", QDir(tools_.path()).filePath("missing"), dwg_, drawing_});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("cannot be started")) << r.err.toStdString();
    ExpectNothingWritten();

    r = Diff({"--converter", "", dwg_, drawing_});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("--converter needs a program")) << r.err.toStdString();
}

// A converter that leaves a copy is compared whatever its status, as in the
// window; the status is passed on as a warning and the exit code stays the
// comparison's.
TEST_F(Converting, ACopyLeftByAFailingConverterIsComparedWithAWarning) {
    Write(tools_.path(), "complain", "");
    const RunResult r = Diff({"--converter", fake_, dwg_, drawing_});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("compared in")) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("fake: some objects skipped")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(
        "plan.dwg: warning: the converter ended with status 1; its DXF copy is compared"))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("no DXF copy")) << r.err.toStdString();
    ExpectNothingWritten();
}

// Whether every process the hanging fake started has ended (a SIGKILL takes
// a moment to land).
bool FakeProcessesEndedNow(const QString& pidsFile);
bool FakeProcessesEnded(const QString& pidsFile) {
    QElapsedTimer clock;
    clock.start();
    while (!FakeProcessesEndedNow(pidsFile)) {
        if (clock.elapsed() > 5000) return false;
        QThread::msleep(20);
    }
    return true;
}
bool FakeProcessesEndedNow(const QString& pidsFile) {
    QFile f(pidsFile);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QList<QByteArray> pids = f.readAll().simplified().split(' ');
    if (pids.size() != 2) return false;
    for (const QByteArray& pid : pids) {
        // A zombie still answers kill(0) until its parent reaps it.
        QFile stat("/proc/" + QString::fromLatin1(pid) + "/stat");
        if (stat.open(QIODevice::ReadOnly) && !stat.readAll().contains(") Z ")) return false;
    }
    return true;
}

// A converter that never ends is stopped at the time limit (the option or
// the setting), with every process it started, and its half-written copy is
// neither read nor left behind.
TEST_F(Converting, AHangingConverterIsStoppedAtTheTimeLimit) {
    Write(tools_.path(), "hang", "");
    QTemporaryDir install;
    const QString copy = QDir(install.path()).filePath("selvane-diff");
    ASSERT_TRUE(QFile::copy(kProgram, copy));
    QFile::setPermissions(copy, QFile::permissions(kProgram));
    Write(install.path(), "selvane.ini",
          "[Teigha]\nExePath=" + fake_.toUtf8() + "\nTimeoutSeconds=1\n");
    struct Case {
        const char* name;
        QStringList args;
        QString program;
        const char* limit;
    };
    const Case cases[] = {
        {"Option",
         {"--converter", fake_, "--converter-timeout", "2", dwg_, drawing_},
         kProgram,
         "2 seconds"},
        {"Setting", {dwg_, drawing_}, copy, "1 seconds"},
        {"OptionBeatsSetting", {"--converter-timeout=2", dwg_, drawing_}, copy, "2 seconds"},
    };
    for (const Case& c : cases) {
        QElapsedTimer clock;
        clock.start();
        const RunResult r = Diff(c.args, c.program);
        EXPECT_EQ(r.exitCode, 2) << c.name << ": " << r.err.toStdString();
        EXPECT_LT(clock.elapsed(), 60000) << c.name;
        EXPECT_TRUE(r.err.contains("plan.dwg: the converter did not finish within " +
                                   QByteArray(c.limit) + " and was stopped"))
            << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
        EXPECT_TRUE(FakeProcessesEnded(QDir(tools_.path()).filePath("pids"))) << c.name;
        ExpectNothingWritten();
    }
    const RunResult bad = Diff({"--converter-timeout", "0", dwg_, drawing_});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("--converter-timeout")) << bad.err.toStdString();
}

// Ended by a signal while the converter runs, selvane-diff ends the converter
// with all it started and leaves no folder behind.
TEST_F(Converting, ASignalEndsTheConverterAndRemovesTheCopies) {
    Write(tools_.path(), "hang", "");
    const QString pids = QDir(tools_.path()).filePath("pids");
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        QFile::remove(pids);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config_.path());
        env.insert("TMPDIR", tmp_.path());
        p.setProcessEnvironment(env);
        p.start(kProgram, {"--converter", fake_, dwg_, drawing_});
        ASSERT_TRUE(p.waitForStarted());
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(pids) && clock.elapsed() < 30000) QThread::msleep(20);
        ASSERT_TRUE(QFileInfo::exists(pids)) << "the converter never ran";
        QThread::msleep(100);  // the pids file is written through
        ::kill(static_cast<pid_t>(p.processId()), sig);
        ASSERT_TRUE(p.waitForFinished(30000)) << sig;
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << sig;  // ended by the signal
        EXPECT_TRUE(FakeProcessesEnded(pids)) << sig;
        ExpectNothingWritten();
    }
}

// A converter that floods its standard error costs a bounded record: its
// first and last lines are passed on, the middle is counted.
TEST_F(Converting, AFloodOfConverterMessagesIsKeptShort) {
    Write(tools_.path(), "flood", "");
    const RunResult r = Diff({"--converter", fake_, dwg_, drawing_});
    EXPECT_EQ(r.exitCode, 0) << r.err.left(300).toStdString();
    EXPECT_LT(r.err.size(), 2 * selvane::kKeptConverterMessageBytes);
    EXPECT_TRUE(r.err.contains("bytes left out")) << r.err.right(300).toStdString();
    EXPECT_TRUE(r.err.contains("fake: the last line"));
    ExpectNothingWritten();
}

TEST_F(Converting, TheWindowsConverterSettingIsUsedUnlessTheCommandLineNamesOne) {
    QTemporaryDir install;
    const QString copy = QDir(install.path()).filePath("selvane-diff");
    ASSERT_TRUE(QFile::copy(kProgram, copy));
    QFile::setPermissions(copy, QFile::permissions(kProgram));
    Write(install.path(), "selvane.ini", "[Teigha]\nExePath=" + fake_.toUtf8() + "\n");
    EXPECT_EQ(Diff({dwg_, drawing_}, copy).exitCode, 0);
    EXPECT_EQ(Arguments().value(6), "plan.dwg");

    // The command line wins: this one cannot start, so the setting was not used.
    QFile::remove(QDir(tools_.path()).filePath("args.txt"));
    const RunResult r = Diff({"--converter", "/nonexistent/convert", dwg_, drawing_}, copy);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(Arguments().isEmpty());

    // A setting that names no existing file falls back to the bundled converter.
    EXPECT_EQ(selvane::ChooseConverter("", QDir(install.path()).filePath("selvane.ini"), "/none"),
              fake_);
    Write(install.path(), "selvane.ini", "[Teigha]\nExePath=/nonexistent/convert\n");
    EXPECT_NE(selvane::ChooseConverter("", QDir(install.path()).filePath("selvane.ini"), "/none"),
              "/nonexistent/convert");
}

// The corpus has one sample drawing saved as DWG and as text DXF in several
// versions: through the bundled converter they compare with a handful of
// differences (the DWG reader's known losses: a leader's hook line, a fitted
// spline's control points, texts of the true-colour and attribute kinds).
TEST(BundledConverter, DwgAndBinaryDxfCompareWithTheirTextTwins) {
    const QString corpus = QStringLiteral(SELVANE_CORPUS_DIR);
    if (!QDir(corpus + "/dwg").exists()) GTEST_SKIP() << "no corpus";
    QTemporaryDir config, tmp;
    QProcessEnvironment env;
    env.insert("TMPDIR", tmp.path());
    struct Case {
        QString source, twin;
        int most;  // differences allowed over both drawings
    };
    const Case cases[] = {
        {"binary_dxf/acadsharp_sample_AC1032_binary.dxf", "dxf/acadsharp_sample_AC1032_ascii.dxf",
         0},
        {"dwg/acadsharp_sample_AC1015.dwg", "dxf/acadsharp_sample_AC1015_ascii.dxf", 6},
        {"dwg/acadsharp_sample_AC1024.dwg", "dxf/acadsharp_sample_AC1024_ascii.dxf", 6},
        {"dwg/acadsharp_sample_AC1032.dwg", "dxf/acadsharp_sample_AC1032_ascii.dxf", 12},
    };
    std::string noDwg;
    const bool dwgSupport = selvane::test::DwgSupportInstalled(noDwg);
    for (const Case& c : cases) {
        // The binary DXF needs no node: it still runs when the DWG cases cannot.
        if (c.source.endsWith(".dwg") && !dwgSupport) continue;
        const RunResult r =
            RunProgram(kProgram, {"--json", corpus + "/" + c.source, corpus + "/" + c.twin},
                       config.path(), env);
        ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 1)
            << c.source.toStdString() << ": " << r.err.toStdString();
        const QJsonObject root = QJsonDocument::fromJson(r.out).object();
        const QJsonObject d1 = root["drawing1"].toObject(), d2 = root["drawing2"].toObject();
        EXPECT_GT(d1["primitives"].toObject()["LINE"].toInt(), 200) << c.source.toStdString();
        const int total = d1["differences"].toObject()["total"].toInt() +
                          d2["differences"].toObject()["total"].toInt();
        EXPECT_LE(total, c.most) << c.source.toStdString();
        std::cout << c.source.toStdString() << ": " << total << " differences\n";
        EXPECT_TRUE(QDir(tmp.path()).isEmpty());
    }
    if (!dwgSupport) GTEST_SKIP() << "DWG cases skipped: " << noDwg;
}

// Each DWG of the corpus that has a text DXF twin, through the bundled
// converter: the differences left over both drawings, pinned with why, and
// the warning when the fallback reader made the copy.
struct DwgTwin {
    const char* name;  // in dwg_twins/, with NAME.dwg and NAME.dxf
    int differences;
    const char* readerWarning;  // part of the warning line; empty: the first reader read it
    // What the converter names as not converted, as drawing 1's not_compared
    // lists it.
    std::map<std::string, int> notConverted;
    const char* why;
};

const DwgTwin kDwgTwins[] = {
    // Bulges of the old-style polyline vertices are put back (3660 arcs that
    // came out as straight lines before). The table and the arc dimension,
    // which R13 DXF cannot hold, come as references to their blocks (they
    // were 47 lines, 2 arcs, 8 texts short). Two splines have fit points
    // only, whose curve the DWG does not keep: 13 lines, named as not
    // converted with the two wipeouts and a light.
    {"libredwg_example_r13",
     13,
     "",
     {{"LIGHT", 1}, {"SPLINE", 2}, {"WIPEOUT", 2}},
     "fit-point splines"},
    // LibreDWG's DXF writer crashes on it, but its reading works: libdxfrw
    // makes the copy, LibreDWG gives the 9 dimensions (each shown by the
    // block libdxfrw read that marks its points) and the 2 3D faces libdxfrw
    // does not read, and the one text libdxfrw garbles (a degree sign). Left:
    // two splines without control points (13 lines), two attributes, and 4
    // lines; what LibreDWG's reading finds beyond the copy is named.
    {"libredwg_example_2004",
     19,
     "read by the fallback reader libdxfrw (without its non-graphic objects): LibreDWG crashed "
     "(table index is out of bounds); LibreDWG read 3DFACE 2, DIMENSION 9 of it, libdxfrw the "
     "rest; LibreDWG gave 1 text(s) libdxfrw garbles",
     {{"3DSOLID", 1},
      {"ACAD_TABLE", 1},
      {"ARC_DIMENSION", 1},
      {"ATTDEF", 3},
      {"ATTRIB", 2},
      {"LIGHT", 1},
      {"MLINE", 1},
      {"MULTILEADER", 1},
      {"RAY", 1},
      {"REGION", 2},
      {"SPLINE", 2},
      {"TOLERANCE", 1},
      {"VIEWPORT", 2},
      {"WIPEOUT", 2},
      {"XLINE", 1}},
     "entity kinds libdxfrw does not read"},
};

TEST(BundledConverter, DwgTwinsCompareWithPinnedDifferences) {
    const QString corpus = QStringLiteral(SELVANE_CORPUS_DIR) + "/dwg_twins";
    if (!QDir(corpus).exists()) GTEST_SKIP() << "no corpus";
    std::string noDwg;
    if (!selvane::test::DwgSupportInstalled(noDwg)) GTEST_SKIP() << noDwg;
    QTemporaryDir config, tmp;
    QProcessEnvironment env;
    env.insert("TMPDIR", tmp.path());
    for (const DwgTwin& c : kDwgTwins) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.why);
        const QString base = corpus + "/" + c.name;
        const RunResult r =
            RunProgram(kProgram, {"--json", base + ".dwg", base + ".dxf"}, config.path(), env);
        ASSERT_EQ(r.exitCode, c.differences ? 1 : 0) << r.err.toStdString();
        const QJsonObject root = QJsonDocument::fromJson(r.out).object();
        const int total = root["drawing1"].toObject()["differences"].toObject()["total"].toInt() +
                          root["drawing2"].toObject()["differences"].toObject()["total"].toInt();
        EXPECT_EQ(total, c.differences);
        const std::string err = r.err.toStdString();
        const std::string warning = std::string(c.name) + ".dwg: warning: " + c.readerWarning;
        if (*c.readerWarning) {
            EXPECT_NE(err.find(warning), std::string::npos) << err;
        } else {
            EXPECT_EQ(err.find("fallback reader"), std::string::npos) << err;
        }
        std::map<std::string, int> notConverted;
        const QJsonObject left = root["drawing1"].toObject()["not_compared"].toObject();
        for (auto it = left.begin(); it != left.end(); ++it) {
            const std::string kind = it.key().toStdString();
            const std::string suffix = " (not converted)";
            if (kind.ends_with(suffix))
                notConverted[kind.substr(0, kind.size() - suffix.size())] = it.value().toInt();
        }
        EXPECT_EQ(notConverted, c.notConverted);
        EXPECT_NE(err.find("warning: not converted: "), std::string::npos) << err;
    }
}

// The sample drawing's DWG copies against their text twins through the
// bundled converter, in both scopes: differences by kind in each drawing.
struct DwgKinds {
    const char* version;  // dwg/acadsharp_sample_V.dwg, dxf/acadsharp_sample_V_ascii.dxf
    bool allKinds;
    int lines1, texts1, lines2, texts2;
    int circles2;      // the circles of drawing 2 without a match
    bool sameLeftOut;  // both drawings name the same kinds under not_compared
    const char* why;
};

const DwgKinds kDwgKinds[] = {
    // The 2000 copy keeps the kinds the all-kinds scope adds: the same 2
    // differences as the compared scope, two attributes the DWG reader drops
    // (named as not converted). The leader's hook vertex is put back.
    {"AC1015", false, 0, 0, 0, 2, 0, false, "the DWG reader's known losses"},
    {"AC1015", true, 0, 0, 0, 2, 0, false, "the same losses: every added kind came through"},
    // The DWG library drops the 2004 copy's multileaders, tables, image,
    // wipeout, mesh and underlay (it cannot read the file's class list, and
    // the converter names 70 objects of unknown kind): the compared scope
    // does not read them, so only the not_compared counts tell; under all
    // kinds the twin's 71 lines (3 of them the edges of a solid in a table's
    // block), 35 texts and the 3 circles of the block its table's cells
    // place have no match.
    {"AC1018", false, 0, 0, 0, 0, 0, false, "the lost kinds are not compared"},
    {"AC1018", true, 0, 0, 71, 35, 3, false,
     "multileaders, tables and frames lost by the DWG library"},
};

TEST(BundledConverter, DwgKeepsTheKindsComparedUnderAllKinds) {
    const QString corpus = QStringLiteral(SELVANE_CORPUS_DIR);
    if (!QDir(corpus + "/dwg").exists()) GTEST_SKIP() << "no corpus";
    std::string noDwg;
    if (!selvane::test::DwgSupportInstalled(noDwg)) GTEST_SKIP() << noDwg;
    QTemporaryDir config, tmp;
    QProcessEnvironment env;
    env.insert("TMPDIR", tmp.path());
    for (const DwgKinds& c : kDwgKinds) {
        SCOPED_TRACE(std::string(c.version) + (c.allKinds ? " all kinds: " : ": ") + c.why);
        const QString name = QString("acadsharp_sample_") + c.version;
        // The converter's copy names its tables and properties in its own
        // way; what is measured here is the geometry.
        QStringList args{"--json", "--geometry-only", corpus + "/dwg/" + name + ".dwg",
                         corpus + "/dxf/" + name + "_ascii.dxf"};
        if (c.allKinds) args.prepend("--all-kinds");
        const RunResult r = RunProgram(kProgram, args, config.path(), env);
        ASSERT_EQ(r.exitCode, c.lines1 + c.texts1 + c.lines2 + c.texts2 ? 1 : 0)
            << r.err.toStdString();
        const QJsonObject root = QJsonDocument::fromJson(r.out).object();
        const QJsonObject d1 = root["drawing1"].toObject()["differences"].toObject();
        const QJsonObject d2 = root["drawing2"].toObject()["differences"].toObject();
        EXPECT_EQ(d1["LINE"].toInt(), c.lines1);
        EXPECT_EQ(d1["TEXT"].toInt(), c.texts1);
        EXPECT_EQ(d2["LINE"].toInt(), c.lines2);
        EXPECT_EQ(d2["TEXT"].toInt(), c.texts2);
        EXPECT_EQ(d2["CIRCLE"].toInt(), c.circles2);
        EXPECT_EQ(d1["total"].toInt() + d2["total"].toInt(),
                  c.lines1 + c.texts1 + c.lines2 + c.texts2 + c.circles2);
        EXPECT_EQ(root["drawing1"].toObject()["not_compared"] ==
                      root["drawing2"].toObject()["not_compared"],
                  c.sameLeftOut);
    }
}

}  // namespace
