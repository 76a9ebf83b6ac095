// The built selvane-diff run as a program: exit statuses, messages, the JSON
// document read back, the settings file, and the corpus pairs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <iostream>
#include <map>
#include <sstream>
#include <utility>

#include "app/cli/json_report.h"
#include "app/cli/run_diff.h"
#include "normalise/blocks.h"
#include "tests/app/cli/english_messages.h"
#include "tests/app/cli/program_runner.h"
#include "tests/app/cli/read_only_folder.h"

namespace {

using selvane::test::kProgram;
using selvane::test::RunProgram;
using selvane::test::RunResult;

// Builds a small text DXF: a HEADER section holding just the version, then ENTITIES with the given
// bytes, then EOF. The pieces are joined as they stand, so entities must be whole pairs of group
// code and value and end with a newline; otherwise the ENDSEC after them would be read as part of
// a value.
QByteArray Dxf(const QByteArray& version, const QByteArray& entities) {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + version +
           "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// One LINE on layer 0, ready to be joined to others. QByteArray::number writes six significant
// digits, so 100.5 goes in exactly, but a coordinate such as 1234.5678 would be rounded before the
// program saw it.
QByteArray Line(double x1, double y1, double x2, double y2) {
    return "0\nLINE\n8\n0\n10\n" + QByteArray::number(x1) + "\n20\n" + QByteArray::number(y1) +
           "\n11\n" + QByteArray::number(x2) + "\n21\n" + QByteArray::number(y2) + "\n";
}

// One TEXT of height 2.5 with its insertion point. The content goes in as raw bytes: callers pass
// UTF-8, which is what DXF files from AC1021 on hold. A newline in it would split the value and
// shift every pair after it.
QByteArray Text(double x, double y, const QByteArray& content) {
    return "0\nTEXT\n8\n0\n10\n" + QByteArray::number(x) + "\n20\n" + QByteArray::number(y) +
           "\n40\n2.5\n1\n" + content + "\n";
}

const QByteArray kCircle = "0\nCIRCLE\n8\n0\n10\n50\n20\n50\n40\n10\n";
// A text that JSON has to escape: quotes, a backslash code, a tab, a control
// character, and Japanese.
const QByteArray kAwkwardText = "say \"\\P\"\tnow\x01 \xE5\xB1\x85\xE9\x96\x93";

// Gives each test two fresh temporary folders: one for drawings and outputs, one handed to the
// program as its settings folder. They are separate so that a test can compare what the drawings'
// folder holds without settings files getting in the way. Both are removed when the test ends.
class Program : public testing::Test {
  protected:
    // The two drawings share the circle and the door text. The line is shifted by 0.5 in x, and
    // the awkward text is in the first drawing alone. At tolerance 0.1 that makes two differences
    // in drawing 1 (LINE, TEXT) and one in drawing 2 (LINE), the numbers many tests below rest on.
    // A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid() && config_.isValid());
        a_ = Write("a.dxf", Dxf("AC1021", Line(0, 0, 100, 0) + kCircle +
                                              Text(10, 10, "\xE3\x83\x89\xE3\x82\xA2") +
                                              Text(30, 30, kAwkwardText)));
        b_ = Write("b.dxf", Dxf("AC1021", Line(0.5, 0, 100.5, 0) + kCircle +
                                              Text(10, 10, "\xE3\x83\x89\xE3\x82\xA2")));
    }
    // Creates the file in the drawings' folder, or replaces one of that name, and returns its full
    // path. The QFile is closed as the function returns, so the bytes are on disk before a program
    // started afterwards opens it.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(dir_.path()).filePath(name);
        QFile f(path);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning QString does not allow.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Every run gets the test's own settings folder, so the tolerance stored by whoever runs the
    // tests cannot change the results. A test that needs settings writes them into config_ first.
    RunResult Diff(const QStringList& args) { return RunProgram(kProgram, args, config_.path()); }

    QTemporaryDir dir_, config_;
    QString a_, b_;
};

// The statuses follow diff: 0 for no difference, 1 for differences, 2 for trouble. The broken
// inputs are written first, then a table of calls is run, each checked for its status and for what
// it says on standard error.
TEST_F(Program, ExitStatusesAsDiff) {
    // The size is passed because the bytes hold zeros: without it QByteArray would stop at the
    // first one and keep the six characters of the version mark. With it the file has 6 + 4 = 10
    // bytes.
    const QString dwg = Write("plan.dwg", QByteArray("AC1032\0\0\0\0", 10));
    // The mark of a binary DXF and nothing after it: 18 characters, CR, LF, 0x1A and the closing
    // zero make 22 bytes. The size is given so that the last zero is kept.
    const QString binary = Write("bin.dxf", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22));
    const QString missing = QDir(dir_.path()).filePath("missing.dxf");
    const QString picture =
        Write("picture.dxf", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20));
    // The section is opened and holds a whole line, but neither ENDSEC nor EOF follows. Everything
    // in it can be read, so only the missing end tells that the drawing may have lost something.
    const QString cut = Write("cut.dxf", "0\nSECTION\n2\nENTITIES\n" + Line(0, 0, 100, 0));
    // HEADER and BLOCKS, then the file ends: its entities are lost, not removed.
    const QString cutAfterBlocks = Write("blocks_only.dxf",
                                         "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n"
                                         "0\nBLOCK\n2\nB\n" +
                                             Line(0, 0, 1, 0) + "0\nENDBLK\n0\nENDSEC\n");
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        const char* errHas;  // empty: standard error stays empty
    };
    // Trouble is tried in either place, as drawing 1 and as drawing 2, with a good drawing in the
    // other, so the message has to come from the one broken input. Joining an empty name to the
    // folder's path gives the folder itself. The texts are parts of messages, chosen to show which
    // file and which reason were named.
    const Case cases[] = {
        {"SameDrawing", {"--tolerance", "0.1", a_, a_}, 0, ""},
        {"Differences", {"--tolerance", "0.1", a_, b_}, 1, ""},
        {"MovedWithinTolerance", {"--tolerance", "1", b_, b_}, 0, ""},
        {"MissingFile", {missing, a_}, 2, "missing.dxf: no such file"},
        {"MissingSecondFile", {a_, missing}, 2, "missing.dxf"},
        // Through the bundled converter, which refuses both.
        {"BrokenDwg", {dwg, a_}, 2, "the converter made no DXF copy"},
        {"BrokenBinaryDxf", {a_, binary}, 2, "broken binary DXF"},
        {"NotADrawing", {a_, QDir(dir_.path()).filePath("")}, 2, "folder"},
        {"PictureUnderDxfName", {picture, a_}, 2, "picture.dxf: holds no DXF drawing"},
        {"CutShort", {a_, cut}, 2, "cut.dxf: the file ends inside a section"},
        {"CutAfterASection",
         {a_, cutAfterBlocks},
         2,
         "blocks_only.dxf: the file ends after a section (no EOF)"},
        {"UnknownOption", {"--fast", a_, b_}, 2, "unknown option --fast"},
        {"BadTolerance", {"--tolerance", "x", a_, b_}, 2, "--tolerance"},
        {"OneDrawing", {a_}, 2, "two drawings"},
        {"Help", {"--help"}, 0, ""},
        {"Version", {"--version"}, 0, ""},
        {"VersionTakesNoValue", {"--version=2"}, 2, "--version takes no value"},
    };
    for (const Case& c : cases) {
        const RunResult r = Diff(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.err.toStdString();
        // An empty errHas starts with its closing zero, so this is false for it and the else
        // branch asks for an empty standard error. Differences alone are thus no reason to write
        // there.
        if (*c.errHas)
            EXPECT_TRUE(r.err.contains(c.errHas)) << c.name << ": " << r.err.toStdString();
        else
            EXPECT_TRUE(r.err.isEmpty()) << c.name << ": " << r.err.toStdString();
    }
    // The table looks at the status and standard error alone, so --help and --version are run
    // again here for what they print.
    const RunResult help = Diff({"--help"});
    EXPECT_TRUE(help.out.contains("usage: selvane-diff"));
    // The whole output is compared, so a second line or a missing newline fails. SELVANE_VERSION
    // is a string literal joined at compile time, which keeps the test right when the version
    // changes.
    EXPECT_EQ(Diff({"--version"}).out, QByteArray("selvane-diff " SELVANE_VERSION "\n"));
}

// Checks the plain listing against the fixture's two drawings. The searched pieces carry their
// leading spaces and closing newline where a whole line is meant, so that extra words at the end
// of a line would fail too.
TEST_F(Program, TextOutputListsEachDifference) {
    const RunResult r = Diff({"--tolerance", "0.1", a_, b_});
    ASSERT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QString out = QString::fromUtf8(r.out);
    // The counts are those of the differences and not of the drawing's contents: drawing 1 holds
    // two texts and a circle, yet it shows TEXT 1 and CIRCLE 0. The next line is the same for
    // drawing 2.
    EXPECT_TRUE(out.contains("LINE 1 CIRCLE 0 ARC 0 TEXT 1  total 2")) << out.toStdString();
    EXPECT_TRUE(out.contains("LINE 1 CIRCLE 0 ARC 0 TEXT 0  total 1")) << out.toStdString();
    // Each listed line ends with its class: the line moved by 0.5 (its
    // partner is line 1 of the other drawing), the awkward text was removed.
    EXPECT_TRUE(out.contains("  LINE 1 50 0 moved LINE 1 0.5 0\n")) << out.toStdString();
    // Drawing 2's own entry for the moved line. The place is the middle of the line, (0.5 + 100.5)
    // / 2 = 50.5, while the offset is the same 0.5 as in drawing 1's entry: it runs from drawing 1
    // to drawing 2 in both lists and does not change sign.
    EXPECT_TRUE(out.contains("  LINE 1 50.5 0 moved LINE 1 0.5 0\n")) << out.toStdString();
    // One line per difference: the awkward text is quoted and escaped.
    EXPECT_TRUE(out.contains("  TEXT 1 30 30 \"say \\\"\\\\P\\\"\\tnow\\u0001 居間\" removed\n"))
        << out.toStdString();
    // A moved pair counts once here although it is listed under both drawings: the lists hold 2 +
    // 1 = 3 entries, the classes add up to 2. The newlines round the text tie it to a whole line,
    // and show that no equivalent count is added when there is none.
    EXPECT_TRUE(out.contains("\nclasses: moved 1 changed 0 removed 1 added 0\ntolerance 0.1;"))
        << out.toStdString();
}

// A line drawn the other way round and an arc whose points moved less than
// the tolerance (its start angle by 0.2 degrees) are listed and counted as
// before, classed equivalent with the reason, and are no change: exit 0.
// With one real change beside them the exit status is 1 again.
TEST_F(Program, EquivalentShapesAreListedButAreNoChange) {
    // An arc round the origin with radius 10, from 30 to 120 degrees. The second one moves the
    // centre by 0.026 and the angles by 0.2 and 0.1 degrees; its start point lands about 0.031
    // away and its end point about 0.014, both well inside the tolerance of 0.1 although the angle
    // itself changed by more than 0.1.
    const QByteArray arc1 = "0\nARC\n8\n0\n10\n0\n20\n0\n40\n10\n50\n30\n51\n120\n";
    const QByteArray arc2 = "0\nARC\n8\n0\n10\n0.026\n20\n0\n40\n10\n50\n30.2\n51\n120.1\n";
    const QString one = Write("one.dxf", Dxf("AC1021", Line(0, 0, 100, 0) + arc1));
    // The same line with its ends exchanged, so that a comparison of start with start and end with
    // end would see both ends 100 away.
    const QString two = Write("two.dxf", Dxf("AC1021", Line(100, 0, 0, 0) + arc2));
    const RunResult r = Diff({"--json", "--tolerance", "0.1", one, two});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(r.out).object();
    for (const char* side : {"drawing1", "drawing2"}) {
        const QJsonObject d = root[side].toObject();
        // Equivalent shapes stay in the difference total, so the total alone does not give the
        // exit status: here it is 2 on each side and the status is 0.
        EXPECT_EQ(d["differences"].toObject()["total"].toInt(), 2) << side;
        // The default of -1 tells a missing key from a count. With a plain toInt() an absent key
        // would read as 0.
        EXPECT_EQ(d["classes"].toObject()["equivalent"].toInt(-1), 2) << side;
        const QJsonArray list = d["list"].toArray();
        ASSERT_EQ(list.size(), 2) << side;
        // The line stands before the arc in the list, so the reasons can be checked by position:
        // reversed for the line, arc points for the arc.
        EXPECT_EQ(list[0].toObject()["class"].toString(), "equivalent");
        EXPECT_EQ(list[0].toObject()["why"].toString(), "reversed");
        EXPECT_EQ(list[1].toObject()["class"].toString(), "equivalent");
        EXPECT_EQ(list[1].toObject()["why"].toString(), "arc points");
    }
    const RunResult text = Diff({"--tolerance", "0.1", one, two});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_TRUE(text.out.contains("  LINE 1 50 0 equivalent LINE 1 reversed\n")) << text.out.data();
    // Two pairs, not the four entries the two lists hold together. The equivalent count follows
    // the four others on the same line.
    EXPECT_TRUE(text.out.contains("\nclasses: moved 0 changed 0 removed 0 added 0 equivalent 2\n"))
        << text.out.data();
    // The same second drawing with a circle added. The two equivalent shapes are still there, so
    // the status of 1 can come from the circle alone.
    const QString more = Write("more.dxf", Dxf("AC1021", Line(100, 0, 0, 0) + arc2 + kCircle));
    EXPECT_EQ(Diff({"--tolerance", "0.1", one, more}).exitCode, 1);
}

// Every output a person reads numbers a difference within its kind from 1,
// as the window's counters and list do, names a partner by kind and number
// in the other drawing, and shows an MTEXT as read; the JSON document keeps
// its 0-based indices and the stored text beside the added keys.
TEST_F(Program, NumbersPartnersAndTextsAsTheWindowShowsThem) {
    // The stored text has a font code in braces and the paragraph mark \P between its two lines;
    // what a reader sees is Room and 101 on separate lines. Both forms are looked for further
    // down, each in the output it belongs to.
    const QByteArray mtext1 =
        "0\nMTEXT\n8\n0\n10\n30\n20\n30\n40\n2.5\n41\n40\n71\n1\n1\n{\\fArial;Room}\\P101\n";
    // The copy differs in the room number alone. The digits 101 stand together nowhere else in the
    // entity, so the replacement leaves its position, height and width as they were and the pair
    // is classed as changed in place.
    QByteArray mtext2 = mtext1;
    mtext2.replace("101", "102");
    // Drawing 2 lists a short new line before the moved one, so the moved
    // line's partner is the second LINE there; drawing 1 lists a circle before
    // the text, so the changed text's partner is its third difference.
    const QString one = Write("one.dxf", Dxf("AC1021", Line(0, 0, 100, 0) + kCircle + mtext1));
    const QString two =
        Write("two.dxf", Dxf("AC1021", Line(0, 0, 10, 0) + Line(0.5, 0, 100.5, 0) + mtext2));
    const RunResult text = Diff({"--tolerance", "0.1", one, two});
    ASSERT_EQ(text.exitCode, 1) << text.err.toStdString();
    const QString out = QString::fromUtf8(text.out);
    // Numbers count within a kind, so the text is TEXT 1 although it comes third in its list. The
    // paragraph break is shown as one sign to keep each difference on one line. The circle is
    // listed at 50 40, its centre at y 50 less the radius of 10, and not at its centre.
    for (const char* line : {"  LINE 1 50 0 moved LINE 2 0.5 0\n", "  CIRCLE 1 50 40 removed\n",
                             "  TEXT 1 30 30 \"Room\u23CE101\" changed TEXT 1\n",
                             "  LINE 1 5 0 added\n", "  LINE 2 50.5 0 moved LINE 1 0.5 0\n",
                             "  TEXT 1 30 30 \"Room\u23CE102\" changed TEXT 1\n"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(line))) << line << "\n" << out.toStdString();

    const QString report = QDir(dir_.path()).filePath("numbers.html");
    // The exit status is that of the comparison and not of the writing: 1 means differences were
    // found and the report was written too.
    ASSERT_EQ(Diff({"--tolerance", "0.1", "--report", report, one, two}).exitCode, 1);
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    // The cells of a row are the drawing, the kind, the number within the kind, the class and the
    // partner. The partner's cell stays empty for a removed or added entry but is still there, so
    // the columns after it keep their place. Here the paragraph break becomes a br tag.
    for (const char* row :
         {"<tr class=moved><td>1</td><td>LINE</td><td class=n>1</td><td>moved</td><td>LINE 2</td>",
          "<tr class=removed><td>1</td><td>CIRCLE</td><td class=n>1</td><td>removed</td><td></td>",
          "<tr class=added><td>2</td><td>LINE</td><td class=n>1</td><td>added</td><td></td>",
          "<tr class=moved><td>2</td><td>LINE</td><td class=n>2</td><td>moved</td><td>LINE 1</td>",
          "<td>Room<br>101</td></tr>", "<td>Room<br>102</td></tr>"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(row))) << row << "\n" << html.toStdString();
    // No stored paragraph mark may be left anywhere in the page, not just in the rows checked
    // above.
    EXPECT_FALSE(html.contains("\\P"));

    // The same pair as JSON. Programs index with the 0-based keys, so those must stay as they are;
    // the 1-based numbers a person sees are keys of their own beside them.
    const RunResult json = Diff({"--json", "--tolerance", "0.1", one, two});
    const QJsonObject root = QJsonDocument::fromJson(json.out).object();
    const QJsonArray list1 = root["drawing1"].toObject()["list"].toArray();
    const QJsonArray list2 = root["drawing2"].toObject()["list"].toArray();
    ASSERT_EQ(list1.size(), 3);
    ASSERT_EQ(list2.size(), 3);
    // The long line of drawing 1. Its partner is the second entry of list2, behind the short new
    // line: index 1 counted from 0, number 2 counted from 1.
    const QJsonObject moved = list1[0].toObject();
    EXPECT_EQ(moved["idx"].toInt(-1), 0);
    EXPECT_EQ(moved["number"].toInt(-1), 1);
    EXPECT_EQ(moved["partner"].toInt(-1), 1);  // in the other list, from 0
    EXPECT_EQ(moved["partner_number"].toInt(-1), 2);
    EXPECT_FALSE(list1[1].toObject().contains("partner_number"));
    // Two ways of counting meet here. The partner is an index into the whole of list1, which holds
    // line, circle and text, so it is 2; partner_number counts within the kind, where the text is
    // the first, so it is 1.
    const QJsonObject changed = list2[2].toObject();
    EXPECT_EQ(changed["text"].toString(), "{\\fArial;Room}\\P102");
    EXPECT_EQ(changed["plain"].toString(), "Room\n102");
    EXPECT_EQ(changed["partner"].toInt(-1), 2);  // the whole list: after the circle
    EXPECT_EQ(changed["partner_number"].toInt(-1), 1);
}

// What a folder holds, name by name, and each file's bytes.
std::map<QString, QByteArray> FolderContents(const QString& folder) {
    std::map<QString, QByteArray> contents;
    // Files brings in links to files as well, and System adds what is neither a file nor a folder,
    // such as a link whose target is gone. Subfolders are left out. A link's entry holds the bytes
    // of the file it leads to.
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        QFile f(entry.absoluteFilePath());
        // A file that cannot be opened still gets an entry with a fixed marker, so its name takes
        // part when two of these maps are compared.
        contents[entry.fileName()] = f.open(QIODevice::ReadOnly) ? f.readAll() : "(unreadable)";
    }
    return contents;
}

// An output named like a drawing being compared, by any name of that file,
// is refused before anything is read or written, as are --png and --report
// naming one file; nothing in the folder changes.
TEST_F(Program, OutputsNeverReplaceADrawing) {
    const QString folder = dir_.path();
    // A symbolic link whose ending fits a report. The name tells nothing about the drawing behind
    // it, so the program has to follow the link to notice.
    ASSERT_TRUE(QFile::link(b_, QDir(folder).filePath("link.html")));
    // QFile::link makes symbolic links, so the hard link needs the system call, and the names have
    // to be encoded for it. A hard link has no target to follow: it is a second name of the same
    // file, and comparing paths, even resolved ones, cannot find that out.
    ASSERT_EQ(::link(QFile::encodeName(a_).constData(),
                     QFile::encodeName(QDir(folder).filePath("hard.png")).constData()),
              0);
    const char* over = "will not write over a drawing being compared";
    struct Case {
        const char* name;
        QStringList args;
        const char* errHas;
    };
    // There is no folder sub, so the path through it leads to b.dxf only after the dots are tidied
    // away as text. In the last case x.png does not exist yet: two spellings of a file still to be
    // made have to be seen as one.
    const Case cases[] = {
        {"PngOverDrawing1", {"--png", a_, a_, b_}, over},
        {"PngOverDrawing2ByAnotherName", {"--png", folder + "/./sub/../b.dxf", a_, b_}, over},
        {"ReportThroughALink", {"--report", folder + "/link.html", a_, b_}, over},
        {"PngThroughAHardLink", {"--png", folder + "/hard.png", a_, b_}, over},
        {"ReportOverDrawing1", {"--json", "--report", a_, a_, b_}, over},
        {"PngAndReportOneFile",
         {"--png", folder + "/x.png", "--report", folder + "/./x.png", a_, b_},
         "--png and --report cannot name the same file"},
    };
    // Taken after the links are made, so that they belong to the expected state, and compared
    // again after each call, which shows the very case that changed something.
    const std::map<QString, QByteArray> before = FolderContents(folder);
    for (const Case& c : cases) {
        const RunResult r = Diff(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.name;
        // Nothing on standard output, not even with --json: the refusal comes before a result is
        // printed, so a caller cannot mistake the start of a document for a finished comparison.
        EXPECT_TRUE(r.out.isEmpty()) << c.name << ": " << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(c.errHas)) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(FolderContents(folder) == before) << c.name;
    }
    // /dev/null is no drawing: an added drawing's picture may go anywhere.
    const QString picture = QDir(folder).filePath("added.png");
    // Both sides of the rule are checked: the empty drawing as first input must not trip the
    // comparison of output and inputs, and the picture must really be there and decode afterwards.
    EXPECT_EQ(Diff({"--png", picture, "/dev/null", b_}).exitCode, 1);
    EXPECT_FALSE(QImage(picture).isNull());
}

// A picture or report that cannot be written whole (here a file size limit,
// as a full disk) leaves the old file as it was and no temporary file; one
// that can replaces it.
TEST_F(Program, OutputsAreWrittenWholeOrNotAtAll) {
    const QString folder = dir_.path();
    for (const char* option : {"--png", "--report"}) {
        // Written anew in each round, because the first round ends with the picture in this file.
        // The snapshot after it therefore starts from the same old text for both options.
        const QString old = Write("old.out", "the old one\n");
        const std::map<QString, QByteArray> before = FolderContents(folder);
        // The limit is a shell's; the signal it sends is ignored, so that the
        // write fails as on a full disk.
        const RunResult full = RunProgram(
            "/bin/sh",
            {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"", kProgram, option, old, a_, b_},
            config_.path());
        // The shell got the program as $0 and the rest as $@, and exec puts the program in the
        // shell's place, so this is the program's own status. An ignored signal stays ignored
        // across exec; otherwise the limit would kill the program and no message could be written.
        EXPECT_EQ(full.exitCode, 2) << option;
        EXPECT_TRUE(full.err.contains("old.out: ")) << option << ": " << full.err.toStdString();
        // One comparison covers both promises: the old bytes are unchanged under their name, and
        // no further name has appeared beside it.
        EXPECT_TRUE(FolderContents(folder) == before) << option;

        // The same call without the limit. It has to succeed, which shows that the failure above
        // came from the limit and not from the arguments.
        EXPECT_EQ(Diff({option, old, a_, b_}).exitCode, 1) << option;
        QFile written(old);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        // The name old.out says nothing about the format, so the option decides how the bytes are
        // checked. A report cut short would lack its closing tag, a cut picture would not decode.
        if (QByteArray(option) == "--png")
            EXPECT_FALSE(QImage::fromData(bytes, "PNG").isNull());
        else
            EXPECT_TRUE(bytes.endsWith("</html>\n"));
        // As many names as before: the new file took the old one's place and left no temporary
        // file behind.
        EXPECT_EQ(FolderContents(folder).size(), before.size()) << option;
    }
    // A device is written as it is, never replaced by a renamed file.
    const RunResult device = Diff({"--png", "/dev/full", a_, b_});
    // On Linux /dev/full takes an open and then fails each write for lack of space, so the error
    // appears during writing and not on opening. The message must carry the system's reason.
    EXPECT_EQ(device.exitCode, 2);
    EXPECT_TRUE(device.err.contains("/dev/full: No space left on device"))
        << device.err.toStdString();
    // Had the program written a temporary file and renamed it over the device, an ordinary file
    // would now stand here, which is possible when the tests run as root.
    EXPECT_FALSE(QFileInfo("/dev/full").isFile());
}

// Called by git: labelled with the repository path, differences exit with 0
// (git stops at any other status), trouble still with 2; /dev/null is an
// added or deleted drawing whose every primitive is listed.
TEST_F(Program, GitExternalDiffCall) {
    const QString hex = "0123456789abcdef0123456789abcdef01234567";
    const QString missing = QDir(dir_.path()).filePath("gone.dxf");
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        std::vector<const char*> outHas;
        const char* errHas;
    };
    // Git passes seven arguments: the path, then file, object id and mode of the old and of the
    // new side. A rename adds the new name and a line about it. A side that does not exist is
    // /dev/null with dots for id and mode. The counts follow from the fixture: an added b_ lists 3
    // primitives, a deleted a_ lists 1 + 1 + 2 = 4.
    const Case cases[] = {
        {"Modified",
         {"rooms/plan.dxf", a_, hex, "100644", b_, hex, "100644"},
         0,
         {"drawing 1: a/rooms/plan.dxf (AC1021)\n  LINE 1 CIRCLE 0 ARC 0 TEXT 1  total 2",
          "drawing 2: b/rooms/plan.dxf (AC1021)\n  LINE 1 CIRCLE 0 ARC 0 TEXT 0  total 1"},
         ""},
        {"Unchanged",
         {"plan.dxf", a_, hex, "100644", a_, hex, "100644"},
         0,
         {"total 0\ndrawing 2: b/plan.dxf (AC1021)\n  LINE 0 CIRCLE 0 ARC 0 TEXT 0  total 0"},
         ""},
        {"Added",
         {"plan.dxf", "/dev/null", ".", ".", b_, hex, "100644"},
         0,
         {"drawing 1: /dev/null\n  LINE 0 CIRCLE 0 ARC 0 TEXT 0  total 0",
          "drawing 2: b/plan.dxf (AC1021)\n  LINE 1 CIRCLE 1 ARC 0 TEXT 1  total 3"},
         ""},
        {"Deleted",
         {"plan.dxf", a_, hex, "100644", "/dev/null", ".", "."},
         0,
         {"drawing 1: a/plan.dxf (AC1021)\n  LINE 1 CIRCLE 1 ARC 0 TEXT 2  total 4",
          "drawing 2: /dev/null\n  LINE 0 CIRCLE 0 ARC 0 TEXT 0  total 0"},
         ""},
        {"Renamed",
         {"old.dxf", a_, hex, "100644", b_, hex, "100644", "new.dxf", "rename from old.dxf"},
         0,
         {"drawing 1: a/old.dxf", "drawing 2: b/new.dxf"},
         ""},
        {"Unreadable",
         {"plan.dxf", missing, hex, "100644", b_, hex, "100644"},
         2,
         {},
         "selvane-diff: a/plan.dxf: "},
        // The plain form keeps diff's statuses, /dev/null included.
        {"PlainAdded", {"/dev/null", b_}, 1, {"drawing 1: /dev/null\n"}, ""},
        {"PlainBothEmpty", {"/dev/null", "/dev/null"}, 0, {"total 0\ndrawing 2: /dev/null"}, ""},
    };
    // Calls in git's form and in the plain form go through the same checks. An empty outHas, as
    // for the unreadable drawing, asks nothing of standard output; that case is judged by its
    // status and by the repository label in the message.
    for (const Case& c : cases) {
        const RunResult r = Diff(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.err.toStdString();
        for (const char* text : c.outHas)
            EXPECT_TRUE(r.out.contains(text)) << c.name << ": " << r.out.toStdString();
        if (*c.errHas)
            EXPECT_TRUE(r.err.contains(c.errHas)) << c.name << ": " << r.err.toStdString();
        else
            EXPECT_TRUE(r.err.isEmpty()) << c.name << ": " << r.err.toStdString();
    }
}

TEST_F(Program, JsonDocumentReadsBack) {
    // A tolerance of 0.25 is exact in binary, as are the coordinates and the offset of 0.5, so the
    // numbers read back can be compared for equality without a margin.
    const RunResult r = Diff({"--json", "--tolerance", "0.25", a_, b_});
    ASSERT_EQ(r.exitCode, 1) << r.err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    // Fatal, since a document that does not parse gives an empty object and each check after it
    // would fail without saying why. The awkward text makes this a real test: an unescaped quote
    // or control character would break the parse.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject root = doc.object();
    EXPECT_EQ(root["tolerance"].toDouble(), 0.25);
    const QJsonObject d1 = root["drawing1"].toObject();
    EXPECT_EQ(d1["file"].toString(), a_);
    EXPECT_EQ(d1["version"].toString(), "AC1021");
    // These count what the drawing holds, both texts and the unchanged circle included. The
    // differences object below counts only what was not matched.
    EXPECT_EQ(d1["primitives"].toObject()["LINE"].toInt(), 1);
    EXPECT_EQ(d1["primitives"].toObject()["CIRCLE"].toInt(), 1);
    EXPECT_EQ(d1["primitives"].toObject()["TEXT"].toInt(), 2);
    const QJsonObject counts = d1["differences"].toObject();
    EXPECT_EQ(counts["LINE"].toInt(), 1);
    EXPECT_EQ(counts["TEXT"].toInt(), 1);
    EXPECT_EQ(counts["total"].toInt(), 2);
    const QJsonArray list = d1["list"].toArray();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].toObject()["kind"].toString(), "LINE");
    EXPECT_EQ(list[0].toObject()["x"].toDouble(), 50);
    EXPECT_EQ(list[0].toObject()["text"].toString(), "");
    const QJsonObject text = list[1].toObject();
    EXPECT_EQ(text["kind"].toString(), "TEXT");
    // The awkward text is the second TEXT of the drawing and the second entry of the list, and
    // still has index 0: idx counts the differences of one kind, not the drawing's texts and not
    // the list's entries.
    EXPECT_EQ(text["idx"].toInt(), 0);
    EXPECT_EQ(text["text"].toString(), QString::fromUtf8(kAwkwardText));
    EXPECT_EQ(text["class"].toString(), "removed");
    // A removed entry leaves these keys out altogether. A reader has to ask whether partner is
    // there, since 0 is a valid partner, as the moved line below shows.
    EXPECT_FALSE(text.contains("partner"));
    EXPECT_FALSE(text.contains("dx"));
    const QJsonObject moved = list[0].toObject();
    EXPECT_EQ(moved["class"].toString(), "moved");
    EXPECT_EQ(moved["partner"].toInt(-1), 0);
    EXPECT_EQ(moved["dx"].toDouble(), 0.5);
    EXPECT_EQ(moved["dy"].toDouble(), 0);
    const QJsonObject d2 = root["drawing2"].toObject();
    EXPECT_EQ(d2["differences"].toObject()["total"].toInt(), 1);
    EXPECT_EQ(d2["list"].toArray()[0].toObject()["partner"].toInt(-1), 0);
    // Counted for each drawing by itself: the moved pair appears in both, the removed text in
    // drawing 1 alone. These sums follow the lists, unlike the classes line of the text output,
    // which counts a pair once.
    const std::map<QString, int> classes1 = {
        {"moved", 1}, {"changed", 0}, {"removed", 1}, {"added", 0}};
    const std::map<QString, int> classes2 = {
        {"moved", 1}, {"changed", 0}, {"removed", 0}, {"added", 0}};
    for (const auto& [key, n] : classes1)
        EXPECT_EQ(d1["classes"].toObject()[key].toInt(-1), n) << key.toStdString();
    for (const auto& [key, n] : classes2)
        EXPECT_EQ(d2["classes"].toObject()[key].toInt(-1), n) << key.toStdString();
    // The times differ from run to run, so the test asks just that each is there and is a number.
    const QJsonObject seconds = root["seconds"].toObject();
    for (const char* key : {"load1", "load2", "compare"})
        EXPECT_TRUE(seconds[key].isDouble()) << key;
}

// The report read back: one row per difference, the picture decodes, texts
// from the drawing are escaped and Japanese stays UTF-8.
TEST_F(Program, HtmlReportReadsBack) {
    // Against a_, the door text at 10,10 has new content in the same place, the awkward text is
    // gone and a text at 50,60 is new. The new contents hold the characters HTML gives a meaning
    // to: angle brackets, ampersand and both kinds of quote.
    const QString c = Write("c.dxf", Dxf("AC1021", Line(0.5, 0, 100.5, 0) + kCircle +
                                                       Text(10, 10, "<script>alert(1)</script>") +
                                                       Text(50, 60, "A&B \"q\" 'x'")));
    const QString report = QDir(dir_.path()).filePath("report.html");
    const RunResult r = Diff({"--report", report, "--size", "400x200", a_, c});
    ASSERT_EQ(r.exitCode, 1) << r.err.toStdString();
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray html = f.readAll();
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>")) << html.left(200).toStdString();
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    // Drawing 1: the line, the door text and the awkward one; drawing 2: the
    // line and both new texts.
    EXPECT_EQ(html.count("<tr class="), 6);
    // Both lists have a row for a moved or changed pair, so one pair makes two rows. With the
    // removed and the added text that gives 2 + 2 + 1 + 1 = 6.
    EXPECT_EQ(html.count("<tr class=moved>"), 2);
    EXPECT_EQ(html.count("<tr class=changed>"), 2);  // the door text, edited in place
    // Holds for the whole page: neither a text taken from a drawing nor the report's own frame may
    // open a script.
    EXPECT_FALSE(html.contains("<script"));
    EXPECT_TRUE(html.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
    EXPECT_TRUE(html.contains("A&amp;B &quot;q&quot; &#39;x&#39;"));
    EXPECT_TRUE(html.contains("ドア"));
    EXPECT_TRUE(html.contains("居間"));
    // The report must be readable on its own, with the picture inside it. A search this broad also
    // forbids a plain link, so adding one to the page would fail here.
    EXPECT_FALSE(html.contains("http")) << "nothing from outside";
    const QByteArray prefix = "src=\"data:image/png;base64,";
    const qsizetype start = html.indexOf(prefix);
    ASSERT_GE(start, 0);
    const qsizetype from = start + prefix.size();
    // The prefix ends just after the opening quote, so the data run from there up to the next
    // quote; base64 holds no quote of its own.
    const QByteArray base64 = html.mid(from, html.indexOf('"', from) - from);
    const QImage picture = QImage::fromData(QByteArray::fromBase64(base64), "PNG");
    // The size asked for with --size has to be the picture's real size and not merely one written
    // into the page.
    EXPECT_EQ(picture.size(), QSize(400, 200));
    // Without differences the report still has its tables, and no rows.
    const RunResult same = Diff({"--report", report, a_, a_});
    ASSERT_EQ(same.exitCode, 0) << same.err.toStdString();
    // An open QFile cannot be opened again, and the handle still belongs to the report read
    // before. Closing it and opening the name anew reads the report the second run wrote.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("<tr class="), 0);
    // A report that cannot be written is trouble, with the reason.
    const RunResult bad =
        Diff({"--report", QDir(dir_.path()).filePath("no/such/folder/r.html"), a_, c});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("r.html: ")) << bad.err.toStdString();
}

// The file holds a good line and then one whose coordinate is no number. The comparison goes on
// with what was read before it and is printed, but the status is 2, so that a script does not take
// an incomplete comparison for a result.
TEST_F(Program, PartlyReadDrawingStillReportsButIsTrouble) {
    const QString bad = Write(
        "bad.dxf", "0\nSECTION\n2\nENTITIES\n" + Line(0, 0, 100, 0) + "0\nLINE\n10\nabc\n0\nEOF\n");
    const RunResult r = Diff({"--tolerance", "0.1", bad, a_});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("reading stopped")) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("drawing 1:")) << r.out.toStdString();
}

// What is said about a drawing that does not load, or loads in part, is in
// the chosen language, frame and sentence alike; the file name is kept as
// given. Run in-process, with no converter at all; %1 is the file.
TEST_F(Program, LoadMessagesFollowTheLanguage) {
    // The folder carries the ending of a drawing, so the name alone would let it through and the
    // message has to come from finding a folder there.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.dxf"));
    const struct {
        const char* name;
        QString file;
        const char* ja;
        const char* en;
    } cases[] = {
        {"MissingFile", QDir(dir_.path()).filePath("missing.dxf"),
         "selvane-diff: %1: ファイルがありません", "selvane-diff: %1: no such file"},
        {"Folder", QDir(dir_.path()).filePath("folder.dxf"), "selvane-diff: %1: フォルダーです",
         "selvane-diff: %1: is a folder"},
        {"NotADrawing", Write("notes.txt", Dxf("AC1015", Line(0, 0, 1, 0))),
         "selvane-diff: %1: .dxf でも .dwg でもないファイルです",
         "selvane-diff: %1: not a .dxf or .dwg file"},
        {"NoDxfContent",
         Write("picture.dxf", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20)),
         "selvane-diff: %1: DXF の図面がありません（セクションも終わりの印もありません）",
         "selvane-diff: %1: holds no DXF drawing (no section and no end marker in it)"},
        {"DwgWithoutConverter", Write("plan.dwg", QByteArray("AC1032\0\0\0\0", 10)),
         "selvane-diff: %1: DWG ファイルです．読み込むにはテキスト DXF "
         "への変換プログラムが必要です",
         "selvane-diff: %1: a DWG file; a converter to text DXF is needed to read it"},
        {"CutShort", Write("cut.dxf", "0\nSECTION\n2\nENTITIES\n" + Line(0, 0, 100, 0)),
         "selvane-diff: 警告: %1: ファイルがセクションの途中で終わっています（ENDSEC "
         "がありません）．読めた分だけを比較します",
         "selvane-diff: warning: %1: the file ends inside a section (no ENDSEC); only what it "
         "holds is compared"},
        {"CutAfterASection",
         Write("cut_after.dxf", "0\nSECTION\n2\nENTITIES\n" + Line(0, 0, 100, 0) + "0\nENDSEC\n"),
         "selvane-diff: 警告: %1: ファイルがセクションの後で終わっています（EOF "
         "がありません）．後のセクションが欠けているかもしれません．読めた分だけを比較します",
         "selvane-diff: warning: %1: the file ends after a section (no EOF); sections after it "
         "may be missing; only what it holds is compared"},
        {"BadValue", Write("bad.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nabc\n0\nEOF\n"),
         "selvane-diff: 警告: %1: 不正な値で読み込みを止めました（行 7:10/8:abc）．"
         "その前までを比較します",
         "selvane-diff: warning: %1: reading stopped at a bad value (lines 7:10/8:abc); only "
         "what came before it is compared"},
    };
    for (const selvane::UiLanguage language :
         {selvane::UiLanguage::Japanese, selvane::UiLanguage::English}) {
        const bool english = language == selvane::UiLanguage::English;
        // Made anew for each language and kept for the whole inner loop. Its ok flag is checked
        // before any sentence is compared, so that a failure to set up the language is reported as
        // just that.
        const selvane::test::MessagesIn messages(language);
        ASSERT_TRUE(messages.ok);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (english ? " (en)" : " (ja)"));
            selvane::CliOptions options;
            options.drawing1 = c.file.toStdString();
            // The second drawing is a good one, so whatever is written concerns the first.
            options.drawing2 = a_.toStdString();
            std::ostringstream out, err;
            // Status 2 for the warnings as well: a drawing read in part counts as trouble even
            // though what was read is compared.
            EXPECT_EQ(selvane::RunDiff(options, out, err, false, {}, {}, {}), 2);
            // The whole of the error stream is compared, so exactly one message in one language
            // may appear. The file name takes the place of %1 after the sentence is chosen and
            // must come out as it was given.
            EXPECT_EQ(err.str(),
                      QString::fromUtf8(english ? c.en : c.ja).arg(c.file).toStdString() + "\n");
        }
    }
}

// The fault as a user met it: the built program, --lang choosing.
TEST_F(Program, LangOptionReachesTheLoadMessages) {
    const QString missing = QDir(dir_.path()).filePath("missing.dxf");
    const struct {
        const char* lang;
        const char* line;
    } cases[] = {
        {"ja", "selvane-diff: %1: ファイルがありません\n"},
        {"en", "selvane-diff: %1: no such file\n"},
    };
    for (const auto& c : cases) {
        const RunResult r = Diff({"--lang", c.lang, missing, a_});
        EXPECT_EQ(r.exitCode, 2) << c.lang;
        // An exact comparison, so neither a second message nor one in the other language could
        // slip in beside the expected line.
        EXPECT_EQ(QString::fromUtf8(r.err), QString::fromUtf8(c.line).arg(missing)) << c.lang;
    }
}

// One placement of a block against a 3 x 3 array of it: the eight other
// copies are differences in either scope; a bomb of copies is trouble, named.
TEST_F(Program, EveryCopyOfABlockArrayIsCompared) {
    // The block holds a single line and is placed once at the origin, turned by 30 degrees. The
    // pairs in array are added to that INSERT: 70 and 71 for the columns and rows, 44 and 45 for
    // their spacing. With an empty array it is a plain single placement.
    const auto drawing = [](const QByteArray& array) {
        return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n10\n0\n20\n0\n" + Line(0, 0, 1, 0) +
               "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
               "0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n50\n30\n" + array + "0\nENDSEC\n0\nEOF\n";
    };
    const QString one = Write("one.dxf", drawing(""));
    const QString grid = Write("grid.dxf", drawing("70\n3\n71\n3\n44\n10\n45\n10\n"));
    // The same figures are asked for with and without --all-kinds, so that the two scopes cannot
    // come to treat arrays differently.
    for (const QStringList& scope : {QStringList{}, QStringList{"--all-kinds"}}) {
        SCOPED_TRACE(scope.join(' ').toStdString());
        const RunResult r = Diff(scope + QStringList{"--json", one, grid});
        ASSERT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        const QJsonObject root = QJsonDocument::fromJson(r.out).object();
        EXPECT_EQ(root["drawing1"].toObject()["primitives"].toObject()["LINE"].toInt(), 1);
        // 3 x 3 copies of a block with one line make 9 lines against 1 in the other drawing.
        EXPECT_EQ(root["drawing2"].toObject()["primitives"].toObject()["LINE"].toInt(), 9);
    }
    // 32767 x 32767 is 1073676289 copies. One is placed, so 1073676288 are left out, the number
    // both the warning and the document must give. The array is cut down to one copy before
    // anything is placed, since expanding it first would exhaust the memory.
    const QString bomb = Write("bomb.dxf", drawing("70\n32767\n71\n32767\n44\n1\n45\n1\n"));
    const RunResult r = Diff({"--lang", "en", "--json", bomb, one});
    // With the array placed once, both drawings hold the same single line. The status of 2 is
    // therefore owed to the copies left out and not to a difference.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(QString::fromUtf8(r.err),
              "selvane-diff: warning: " + bomb +
                  ": placing every copy of the block reference arrays would make more lines than "
                  "a drawing can hold; each array is placed once (1073676288 copies left out)\n");
    // The document names the copies as well, so that a reader who sees just the JSON learns that
    // the comparison was not complete.
    const QJsonObject d1 = QJsonDocument::fromJson(r.out).object()["drawing1"].toObject();
    EXPECT_EQ(d1["not_compared"].toObject(), (QJsonObject{{"INSERT (array copies)", 1073676288}}));
}

// Run in-process: the nested expansion's limit makes it fail part-way.
TEST_F(Program, FailedBlockExpansionStillReportsButIsTrouble) {
    // Three placements of a block that holds two lines, put inside a second block which the
    // drawing places once. Expanded in full that is 3 x 2 = 6 lines.
    QByteArray insertsOfB;
    for (int x : {10, 20, 30})
        insertsOfB += "0\nINSERT\n8\n0\n2\nB\n10\n" + QByteArray::number(x) + "\n20\n0\n";
    const QString nested =
        Write("nested.dxf", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n10\n0\n20\n0\n" +
                                Line(0, 0, 1, 0) + Line(0, 0, 0, 1) +
                                "0\nENDBLK\n0\nBLOCK\n8\n0\n2\nA\n10\n0\n20\n0\n" + insertsOfB +
                                "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                                "0\nINSERT\n8\n0\n2\nA\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n");
    selvane::CliOptions options;
    // Both sides are the same file, so a full expansion gives status 0 and a failing one warns
    // once for each side.
    options.drawing1 = options.drawing2 = nested.toStdString();
    options.tolerance = 0.1;
    options.json = true;
    // The limit belongs to the whole process and not to one call, so the old value is kept here
    // and put back after each run. Left at 5 it would cut the expansion in any test that runs
    // later in the same process.
    const std::size_t saved = selvane::NestedExpansionLimit();
    struct Case {
        std::size_t limit;
        int exitCode;
        int lines;  // drawing 1's placed lines as the JSON document gives them
    };
    // The first case proves the drawing is fine under the usual limit. With a limit of 5 the 6
    // lines do not all fit, and 4 are left: two whole placements of the two-line block.
    const Case cases[] = {{saved, 0, 6}, {5, 2, 4}};
    const selvane::test::EnglishMessages english;
    ASSERT_TRUE(english.ok);
    for (const Case& c : cases) {
        selvane::SetNestedExpansionLimit(c.limit);
        std::ostringstream out, err;
        const int status =
            selvane::RunDiff(options, out, err, false, {}, {}, selvane::WriteJsonReport);
        // Put back before the checks, so that their outcome has no influence on it.
        selvane::SetNestedExpansionLimit(saved);
        EXPECT_EQ(status, c.exitCode) << err.str();
        const std::string warning = "selvane-diff: warning: " + options.drawing1 +
                                    ": the block references could not all be expanded; only what "
                                    "was expanded is compared\n";
        // The two warnings are the same text because both drawings have one name. Under the usual
        // limit the error stream must be empty.
        EXPECT_EQ(err.str(), c.exitCode == 2 ? warning + warning : "");
        const QJsonObject doc =
            QJsonDocument::fromJson(QByteArray::fromStdString(out.str())).object();
        EXPECT_EQ(doc["drawing1"].toObject()["primitives"].toObject()["LINE"].toInt(), c.lines)
            << out.str();
    }
}

TEST_F(Program, ToleranceComesFromTheWindowsSettingsFile) {
    // A copy of the program in a folder of its own, so that the settings
    // beside it are ours.
    QTemporaryDir install;
    const QString copy = QDir(install.path()).filePath("selvane-diff");
    ASSERT_TRUE(QFile::copy(kProgram, copy));
    // The copy must be executable to be run, so it is given the permissions of the built program.
    QFile::setPermissions(copy, QFile::permissions(kProgram));
    // Nothing beside and nothing in the user's folder: 0.1, the line moved by
    // 0.5 differs.
    EXPECT_EQ(RunProgram(copy, {b_, a_}, config_.path()).exitCode, 1);
    // The user's folder says 1.
    QDir(config_.path()).mkpath("selvane");
    // The user's settings lie in a subfolder of the folder handed to the program. It is made
    // first, since opening a file does not create the folders above it.
    QFile user(QDir(config_.path()).filePath("selvane/selvane.ini"));
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("[Param]\ng_faz=1\n");
    // Closed before the run: until then the bytes may still sit in the buffer, and the program
    // would read an empty file.
    user.close();
    // A drawing against itself: the comparison does not matter here, the JSON is wanted for the
    // tolerance it reports as used.
    RunResult r = RunProgram(copy, {"--json", a_, a_}, config_.path());
    EXPECT_EQ(QJsonDocument::fromJson(r.out).object()["tolerance"].toDouble(), 1);
    // A file beside the program wins; the command line beats both.
    QFile beside(QDir(install.path()).filePath("selvane.ini"));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    // Another section with a key of its own comes first, so the value has to be found by its
    // section and not by its place in the file. The user's file still says 1, which makes 0.75 a
    // proof of which file was read.
    beside.write("[Form]\nLeft=3\n[Param]\ng_faz=0.75\n");
    beside.close();
    r = RunProgram(copy, {"--json", a_, a_}, config_.path());
    EXPECT_EQ(QJsonDocument::fromJson(r.out).object()["tolerance"].toDouble(), 0.75);
    // Both files are still in place with 0.75 and 1, so 3 can come from the command line alone.
    r = RunProgram(copy, {"--json", "--tolerance", "3", a_, a_}, config_.path());
    EXPECT_EQ(QJsonDocument::fromJson(r.out).object()["tolerance"].toDouble(), 3);
    // The window of earlier versions wrote a decimal comma in such number
    // formats; one that is no number is named, not passed over in silence.
    const std::pair<QByteArray, double> stored[] = {{"0,5", 0.5}, {"\"0,25\"", 0.25}, {"abc", 0.1}};
    // The file beside the program is rewritten for each value, while the user's file keeps its 1.
    // For abc the result is 0.1 all the same: a value that is no number leads to the built-in
    // tolerance and not to the next file.
    for (const auto& [text, tolerance] : stored) {
        ASSERT_TRUE(beside.open(QIODevice::WriteOnly | QIODevice::Truncate));
        beside.write("[Param]\ng_faz=" + text + "\n");
        beside.close();
        r = RunProgram(copy, {"--json", a_, a_}, config_.path());
        // A bad setting is warned of but is no trouble, unlike a drawing read in part: the
        // drawings were compared completely, so the status stays 0.
        EXPECT_EQ(r.exitCode, 0) << text.toStdString();
        EXPECT_EQ(QJsonDocument::fromJson(r.out).object()["tolerance"].toDouble(), tolerance)
            << text.toStdString();
        // Compares two truths, so it works in both directions: the warning must be there for abc
        // and must be absent for the two values that can be read.
        EXPECT_EQ(r.err.contains("warning: " + beside.fileName().toUtf8() +
                                 ": the tolerance \"abc\" is not a number; tolerance 0.1 is used"),
                  text == "abc")
            << r.err.toStdString();
    }
}

// In a folder it cannot write, selvane-diff reads the user's file, as the
// window does, and leaves a file beside it alone.
TEST_F(Program, ReadOnlyInstallFolderReadsTheUsersFile) {
    QTemporaryDir install;
    const QString copy = QDir(install.path()).filePath("selvane-diff");
    ASSERT_TRUE(QFile::copy(kProgram, copy));
    QFile::setPermissions(copy, QFile::permissions(kProgram));
    // The two settings files disagree, 0.75 beside the program and 1 in the user's folder, so the
    // tolerance reported at the end tells which was used.
    const std::pair<QString, QByteArray> files[] = {
        {QDir(install.path()).filePath("selvane"), ""},
        {QDir(install.path()).filePath("selvane.ini"), "[Param]\ng_faz=0.75\n"},
        {QDir(config_.path()).filePath("selvane/selvane.ini"), "[Param]\ng_faz=1\n"}};
    QDir(config_.path()).mkpath("selvane");
    // All files are written before the folder is made read-only; afterwards nothing could be put
    // beside the program. Each is closed at the end of its round.
    for (const auto& [path, bytes] : files) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const QStringList args = {"--json", a_, a_};
    RunResult r;
    // Permission bits do not stop root from writing, so taking them away would prove nothing. Root
    // runs the program through unshare with a read-only mount instead; other users have the folder
    // made read-only round the call.
    if (geteuid() == 0) {
        r = RunProgram("unshare", selvane::test::ReadOnlyMountCommand(install.path(), copy, args),
                       config_.path());
        // Where such a mount cannot be made, as in some containers, the command ends with 77 and
        // the test is skipped. Nothing has been learned about the program then, so it must not
        // count as a failure.
        if (r.exitCode == 77) GTEST_SKIP() << "root, and no read-only mount could be made";
    } else {
        QString why;
        selvane::test::WhileReadOnly(
            install.path(),
            [&] {
                // The result goes out through the captured r, because the value returned here is a
                // string for the helper; an empty one is given back.
                r = RunProgram(copy, args, config_.path());
                return QString();
            },
            why);
    }
    // Checked first and fatally: if the program was not run, or failed in the read-only folder,
    // the tolerance below would say nothing.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(r.out).object()["tolerance"].toDouble(), 1);
}

// The differences of both lists together for each revision pair at
// tolerance 0.1, as the library's corpus test counts them kind by kind.
const std::map<QString, int> kPairTotals = {
    {"acadsharp_sample_AC1015", 9},
    {"azmacro_bottom_kicad", 0},
    {"crkbd_case_ja", 170},
    {"crkbd_case_resize_hole", 1552},
    {"crkbd_tent_plate_illustrator", 214},
    {"emf2014_retro_tent_layer", 0},
    {"emf2022_further_updates_layouts", 83},
    {"ezdxf_text_alignments", 8},
    {"libredwg_example_2000_nochange", 0},
    {"puzzlebox_box_shell_inkscape", 54},
    {"puzzlebox_drawer_base_inkscape", 744},
    {"qcad_flange", 11},
    {"qcad_flange_border_2013", 24},
    {"qcad_iso_a3_bylayer", 0},
    {"voron_deck_panel_250", 18},
};

TEST(CorpusPairs, EveryPairRunsAndItsJsonAddsUp) {
    const QDir pairs(QStringLiteral(SELVANE_CORPUS_DIR) + "/pairs");
    if (!pairs.exists()) GTEST_SKIP() << "no corpus";
    QTemporaryDir config;
    const QStringList names = pairs.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // As many folders as totals, and each folder's name is looked up below. Together the two
    // checks make the sets equal, so a pair that is added, lost or renamed is noticed.
    ASSERT_EQ(static_cast<std::size_t>(names.size()), kPairTotals.size());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Fatal because the total is fetched further down with at(), which throws for a name that
        // is not in the map.
        ASSERT_TRUE(kPairTotals.contains(name)) << "every pair of the corpus needs its total here";
        const RunResult r =
            RunProgram(kProgram,
                       {"--json", "--tolerance", "0.1", pairs.filePath(name + "/a.dxf"),
                        pairs.filePath(name + "/b.dxf")},
                       config.path());
        // Either status is a finished comparison; 2 would mean a drawing could not be read whole,
        // and its counts would prove nothing.
        ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.err.toStdString();
        const QJsonObject root = QJsonDocument::fromJson(r.out).object();
        int total = 0;
        for (const char* d : {"drawing1", "drawing2"}) {
            const QJsonObject drawing = root[d].toObject();
            // With -1 for a missing total the next check cannot pass by accident, since a list's
            // size is not negative.
            const int n = drawing["differences"].toObject()["total"].toInt(-1);
            EXPECT_EQ(n, drawing["list"].toArray().size());
            total += n;
        }
        // Both lists are added up, so a moved or changed pair weighs 2 and an added or removed
        // entry 1.
        EXPECT_EQ(total, kPairTotals.at(name));
        // Property and table changes count for the exit status as well.
        const bool changed = total > 0 || !root["properties"].toArray().isEmpty() ||
                             !root["layers"].toArray().isEmpty() ||
                             !root["styles"].toArray().isEmpty();
        // A total of 0 does not have to mean status 0: qcad_iso_a3_bylayer has no difference in
        // geometry but many changed properties, so it ends with 1.
        EXPECT_EQ(r.exitCode, changed ? 1 : 0);
    }
}

}  // namespace

namespace {

// The bundled examples: revision B moved the bedroom door, renamed the room,
// dropped the table and added a window.
TEST(BundledExamples, ShowTheirDifferences) {
    // The examples are read from the source tree and not from a copy, so whoever edits those
    // drawings has to keep these checks true.
    const QString examples = QStringLiteral(SELVANE_SOURCE_DIR) + "/examples";
    QTemporaryDir config;
    const RunResult r =
        RunProgram(kProgram, {"--json", examples + "/plan_rev_a.dxf", examples + "/plan_rev_b.dxf"},
                   config.path());
    ASSERT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(r.out).object();
    const QJsonObject d1 = root["drawing1"].toObject(), d2 = root["drawing2"].toObject();
    EXPECT_EQ(d1["version"].toString(), "AC1021");
    EXPECT_EQ(d1["differences"].toObject()["CIRCLE"].toInt(), 1);  // the table
    // The table is gone from revision B, so its circle is a difference of the first drawing and
    // has no counterpart in the second.
    EXPECT_EQ(d2["differences"].toObject()["CIRCLE"].toInt(), 0);
    EXPECT_EQ(d1["differences"].toObject()["ARC"].toInt(), 1);  // the door swing
    QStringList texts1, texts2;
    // The text of every listed difference is gathered, whatever its kind, so the checks below do
    // not depend on the order of the list. The old room name has to be in the first list and the
    // new one in the second.
    for (const auto& d : d1["list"].toArray()) texts1 << d.toObject()["text"].toString();
    for (const auto& d : d2["list"].toArray()) texts2 << d.toObject()["text"].toString();
    EXPECT_TRUE(texts1.contains(QString::fromUtf8("寝室 (BED)")));
    EXPECT_TRUE(texts2.contains(QString::fromUtf8("書斎 (STUDY)")));
    // Each compared with itself: nothing.
    const RunResult same = RunProgram(
        kProgram, {examples + "/plan_rev_b.dxf", examples + "/plan_rev_b.dxf"}, config.path());
    EXPECT_EQ(same.exitCode, 0);
}

}  // namespace

namespace {

// Drawing 1 holds two hatches and a point besides a line; drawing 2 the line
// alone. Both outputs name what each drawing leaves out, in English in both
// languages; --all-kinds loads with the wider scope.
TEST_F(Program, NamesWhatEachDrawingLeavesOut) {
    // A bare hatch with a pattern name and no boundary paths. That is enough, since its kind is to
    // be counted and its shape is not compared.
    const QByteArray hatch = "0\nHATCH\n8\n0\n10\n0\n20\n0\n2\nSOLID\n70\n1\n91\n0\n";
    const QByteArray point = "0\nPOINT\n8\n0\n10\n5\n20\n5\n";
    // The point stands between the two hatches, so HATCH 2 shows that entities are summed by kind
    // and not by neighbouring runs.
    const QString left =
        Write("left.dxf", Dxf("AC1015", Line(0, 0, 10, 0) + hatch + point + hatch));
    const QString plain = Write("plain.dxf", Dxf("AC1015", Line(0, 0, 10, 0)));
    for (const char* lang : {"ja", "en"}) {
        SCOPED_TRACE(lang);
        const RunResult text = Diff({"--lang", lang, left, plain});
        // What is left out does not count as a difference: the one line is the same in both
        // drawings, so the status is 0 although the first holds three entities more.
        ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
        const QString out = QString::fromUtf8(text.out);
        // One occurrence in the whole output: drawing 2 leaves nothing out and gets no such line.
        // The check after it ties the line to its place, below drawing 1's counts.
        EXPECT_EQ(out.count("not compared: "), 1) << out.toStdString();
        EXPECT_TRUE(out.contains("total 0\n  not compared: HATCH 2, POINT 1\ndrawing 2:"))
            << out.toStdString();
    }
    const RunResult json = Diff({"--json", left, plain});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(json.out).object();
    EXPECT_EQ(root["drawing1"].toObject()["not_compared"].toObject(),
              (QJsonObject{{"HATCH", 2}, {"POINT", 1}}));
    // In the document the key is there even when nothing was left out, as an empty object. It is
    // tested separately because a missing key would turn into an empty object as well.
    ASSERT_TRUE(root["drawing2"].toObject()["not_compared"].isObject());
    EXPECT_TRUE(root["drawing2"].toObject()["not_compared"].toObject().isEmpty());

    // The all-kinds scope follows the chain of blocks three deep.
    QByteArray blocks;
    // Builds a chain: B1 holds a line at y 1 and places B2, B2 a line at y 2 and places B3, B3 a
    // line at y 3 and nothing more. The different heights keep the lines apart, so none can hide
    // another.
    for (int k = 1; k <= 3; ++k) {
        blocks +=
            "0\nBLOCK\n8\n0\n2\nB" + QByteArray::number(k) + "\n10\n0\n20\n0\n" + Line(0, k, 1, k);
        if (k < 3)
            blocks += "0\nINSERT\n8\n0\n2\nB" + QByteArray::number(k + 1) + "\n10\n0\n20\n0\n";
        blocks += "0\nENDBLK\n";
    }
    const QString nested = Write("nested.dxf",
                                 "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
                                 "0\nSECTION\n2\nBLOCKS\n" +
                                     blocks +
                                     "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nB1\n"
                                     "10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n");
    // The usual scope takes the lines of B1 and B2 and names the placement of B3 as left out,
    // giving 2 lines and 1 INSERT. With --all-kinds the chain is followed to its end: 3 lines and
    // nothing left out.
    const struct {
        QStringList args;
        int lines;
        QJsonObject left;
    } cases[] = {
        {{"--json"}, 2, {{"INSERT (nested 3+ deep)", 1}}},
        {{"--json", "--all-kinds"}, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const RunResult r = Diff(c.args + QStringList{nested, plain});
        // The lines of the blocks lie at heights of 1 to 3 and the other drawing's line at 0, so
        // the drawings differ in both scopes.
        ASSERT_EQ(r.exitCode, 1) << r.err.toStdString();
        const QJsonObject d1 = QJsonDocument::fromJson(r.out).object()["drawing1"].toObject();
        EXPECT_EQ(d1["primitives"].toObject()["LINE"].toInt(), c.lines);
        EXPECT_EQ(d1["not_compared"].toObject(), c.left);
    }
}

}  // namespace

namespace selvane {
namespace {

// Revisions that change properties and tables only: listed in the document,
// and exit 1 unless the geometry alone decides.
TEST(CorpusPairs, PropertyAndTableChangesAreListedAndCount) {
    const QDir pairs(QStringLiteral(SELVANE_CORPUS_DIR) + "/pairs");
    if (!pairs.exists()) GTEST_SKIP() << "no corpus";
    QTemporaryDir config;
    // For each pair the table gives the number of changed properties, the first change with its
    // values before and after, and the number of changed layers. The first change is checked by
    // position, so the order of the list matters here.
    struct Case {
        const char* pair;
        int properties;
        const char* firstField;
        const char* before;
        const char* after;
        int layers;
    } cases[] = {
        {"emf2014_retro_tent_layer", 4, "layer", "Perimeter > Tents", "Tents", 1},
        {"qcad_iso_a3_bylayer", 118, "colour", "BYBLOCK", "BYLAYER (8)", 0},
        {"qcad_flange_border_2013", 553, "colour", "BYLAYER (7)", "BYLAYER (178)", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair);
        const QString a = pairs.filePath(QString(c.pair) + "/a.dxf");
        const QString b = pairs.filePath(QString(c.pair) + "/b.dxf");
        const RunResult r = RunProgram(kProgram, {"--json", a, b}, config.path());
        // Status 1 even for a pair whose geometry is the same, because changed properties and
        // layers count unless told otherwise.
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        const QJsonObject root = QJsonDocument::fromJson(r.out).object();
        const QJsonArray properties = root["properties"].toArray();
        // Fatal, as the first element is read next and has to exist.
        ASSERT_EQ(properties.size(), c.properties);
        const QJsonObject first = properties[0].toObject();
        EXPECT_EQ(first["space"].toString(), "model");
        EXPECT_EQ(first["changes"].toObject()[c.firstField].toArray(),
                  (QJsonArray{c.before, c.after}));
        EXPECT_EQ(root["layers"].toArray().size(), c.layers);
        // Taken from this run and not from a table, so the status expected of --geometry-only
        // follows what the program itself found.
        const int geometry =
            root["drawing1"].toObject()["differences"].toObject()["total"].toInt() +
            root["drawing2"].toObject()["differences"].toObject()["total"].toInt();
        const RunResult g = RunProgram(kProgram, {"--geometry-only", a, b}, config.path());
        // The same two files with the geometry alone deciding: a pair without a geometric
        // difference now ends with 0, where the run before gave 1.
        EXPECT_EQ(g.exitCode, geometry > 0 ? 1 : 0);
        // The option changes the status and not the listing: the number of changed properties is
        // still printed. The newline after it keeps a count of 4 from matching one that merely
        // begins with 4.
        EXPECT_TRUE(g.out.contains("properties: " + QByteArray::number(c.properties) + "\n"));
    }
}

}  // namespace
}  // namespace selvane
