// Files the reader must survive: missing, empty, binary, unreadable, cut off,
// huge lines, bad numbers. Nothing read before the fault is lost.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "dxf/file_open.h"
#include "dxf/reader.h"
#include "reader_fixture.h"

namespace selvane {
namespace {

using testing::InEntities;
using testing::Loaded;
using testing::LoadFile;
using testing::LoadText;
using testing::TempFile;

// Loads damaged or unusual DXF input and checks that the reader ends with a precise outcome and
// keeps the rows it had read. Most tests wrap a few pairs with InEntities, load them into a Loaded
// through LoadText or LoadFile, then compare the status word, the recorded message boxes and the
// tables. ExpectSoundTables holds the rules that must survive a fault: at least one layer row, no
// empty texts, no spare room behind the model lines, and vertices whose ihand is a valid index
// into ModelLwPolylines. Its ASSERT checks leave only the helper, so a calling test goes on after
// them.
void ExpectSoundTables(const DrawingModel& m) {
    EXPECT_GE(m.LayerTable.size(), 1u);
    for (const TTextBlk& t : m.ModelTexts) EXPECT_FALSE(t.str.empty());
    for (const TTextBlk& t : m.BlockTexts) EXPECT_FALSE(t.str.empty());
    EXPECT_EQ(m.ModelLines.capacity(), m.ModelLines.size());
    for (const TLwpVer& v : m.ModelLwVertices) {
        // The sign is tested first because a negative ihand cast to size_t would become a huge
        // number and hide the real value in the failure message.
        ASSERT_GE(v.ihand, 0);
        ASSERT_LT(static_cast<std::size_t>(v.ihand), m.ModelLwPolylines.size());
    }
}

TEST(ReaderFailures, BadNumbersStopAtTheirPair) {
    struct Case {
        const char* name;
        const char* body;  // pairs 3 and 4 of the file
        const char* status;
    };
    // The group code decides what is a valid number: 7.0 fails in group 62, which takes integers,
    // and 1e400 fails in group 40 because it is beyond the largest double, about 1.8e308.
    const Case cases[] = {
        {"comma decimal", "0\nLINE\n10\n1,5\n", "7:10/8:1,5"},
        {"nan", "0\nLINE\n10\nnan\n", "7:10/8:nan"},
        {"inf", "0\nLINE\n10\n-inf\n", "7:10/8:-inf"},
        {"beyond long double", "0\nLINE\n10\n1e99999\n", "7:10/8:1e99999"},
        {"radius beyond double", "0\nCIRCLE\n40\n1e400\n", "7:40/8:1e400"},
        {"real in an integer group", "0\nLINE\n62\n7.0\n", "7:62/8:7.0"},
        {"integer beyond 16 bits", "0\nLINE\n62\n70000\n", "7:62/8:70000"},
        // 2^64 + 4: a wrapping multiply would make it colour 4.
        {"integer beyond 64 bits", "0\nLINE\n62\n18446744073709551620\n",
         "7:62/8:18446744073709551620"},
        {"empty value", "0\nLINE\n10\n\n", "7:10/8:"},
        {"exponent without digits", "0\nLINE\n10\n1e\n", "7:10/8:1e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded r;
        LoadText(r, InEntities(c.body));
        EXPECT_EQ(r.status, c.status);
        // A failed pair gives one box, not one for each later pair, since reading stops there.
        EXPECT_EQ(r.messages.shown.size(), r.status.empty() ? 0u : 1u);
        ExpectSoundTables(r.model);
    }
}

TEST(ReaderFailures, IntegerGroupsTakeSixteenBitPatterns) {
    Loaded r;
    // Both ends of the 16-bit patterns are tried. 65535 has all sixteen bits set and is stored as
    // 65535 - 65536 = -1, while -32768 is the lowest signed value and is kept as it is. A leading
    // plus sign is accepted too.
    LoadText(r, InEntities("0\nLINE\n62\n+5\n0\nLINE\n60\n65535\n62\n-32768\n"));
    ASSERT_EQ(r.model.ModelLines.size(), 2u);
    EXPECT_EQ(r.model.ModelLines[0].color, 5);
    EXPECT_EQ(r.model.ModelLines[1].code60, -1);  // unsigned 16-bit writers
    EXPECT_EQ(r.model.ModelLines[1].color, -32768);
}

TEST(ReaderFailures, EmptyFile) {
    Loaded r;
    LoadText(r, "");
    EXPECT_EQ(r.status, "no drawing");
    EXPECT_TRUE(r.messages.shown.empty());
    // The default layer row is there even when no pair was read, so users of the model find a
    // layer in any case.
    EXPECT_EQ(r.model.LayerTable.size(), 1u);
}

TEST(ReaderFailures, BinaryGarbageIsSkippedPairByPair) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(200000, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    // The length 22 is given because the text ends in a NUL: 18 characters, CR, LF, 0x1A and the
    // NUL. Without it the string would stop before that last byte.
    const std::string binaryDxf = std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + bytes;
    for (const std::string& content : {bytes, binaryDxf}) {
        Loaded r;
        LoadText(r, content);
        ExpectSoundTables(r.model);
        EXPECT_TRUE(r.model.ModelLines.empty());
        EXPECT_EQ(r.status, "no drawing");
        EXPECT_TRUE(r.messages.shown.empty());  // the caller names the file
    }
}

// Whether a file holds any DXF at all, and whether it ends where a DXF may end:
// inside a section, or after one without the end marker (the sections after
// it may be lost, all the entities of a file cut after its BLOCKS).
TEST(ReaderFailures, FilesWithoutStructureOrCutShort) {
    // The explicit length keeps the NUL bytes inside the picture header, which would otherwise end
    // the string early.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 29);
    const std::string line = "0\nLINE\n8\n0\n10\n1\n20\n2\n11\n3\n21\n4\n";
    const std::string header = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n";
    const std::string blocks =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n" + line + "0\nENDBLK\n0\nENDSEC\n";
    const std::string entities = "0\nSECTION\n2\nENTITIES\n" + line + "0\nENDSEC\n";
    // Both boxes start with the name of the file, so the test must write its files as plan.dxf.
    // This one says that ENDSEC is missing, the next one that EOF is missing.
    const char* inside = "plan.dxf\nファイルが途中で終わっています（ENDSEC がありません）．";
    const char* noEnd = "plan.dxf\nファイルが途中で終わっています（EOF がありません）．";
    struct Case {
        const char* name;
        std::string dxf;
        const char* status;
        std::size_t lines;
        const char* box;  // the cut-short "DxfReport" box, or none
    };
    // A file is whole only if the end marker comes last: EOF followed by a closed section still
    // counts as cut short. The line in BLOCKS goes to the block tables, so "cut after BLOCKS"
    // expects 0 model lines and "whole file" expects 1.
    const Case cases[] = {
        {"end marker alone", "0\nEOF\n", "", 0, nullptr},
        {"whole file", header + blocks + entities + "0\nEOF\n", "", 1, nullptr},
        {"end marker without its line end", header + entities + "0\nEOF", "", 1, nullptr},
        {"picture renamed", png, "no drawing", 0, nullptr},
        {"numbers only", "10\n1\n20\n2\n", "no drawing", 0, nullptr},
        {"ends inside ENTITIES", "0\nSECTION\n2\nENTITIES\n" + line + line, "cut short", 2, inside},
        {"ends inside HEADER", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n", "cut short", 0,
         inside},
        {"ends after a section name", "2\nENTITIES\n" + line, "cut short", 1, inside},
        {"cut after BLOCKS", header + blocks, "cut short", 0, noEnd},
        {"cut after HEADER", header, "cut short", 0, noEnd},
        {"one section, no end marker", entities, "cut short", 1, noEnd},
        {"section known by its name", "2\nENTITIES\n" + line + "0\nENDSEC\n", "cut short", 1,
         noEnd},
        {"a section after the end marker", "0\nEOF\n" + entities, "cut short", 1, noEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded r;
        // LoadText would name the file drawing.dxf, so the file is made here and must stay alive
        // until LoadFile returns.
        TempFile file(c.dxf, "plan.dxf");
        LoadFile(r, file.path());
        EXPECT_EQ(r.status, c.status);
        // This compares pointers, not text. It works because the cases hold the very pointers
        // inside and noEnd.
        EXPECT_EQ(r.outcome.betweenSections, c.box == noEnd);
        EXPECT_EQ(r.model.ModelLines.size(), c.lines);
        if (c.box != nullptr) {
            ASSERT_EQ(r.messages.shown.size(), 1u);
            EXPECT_EQ(r.messages.shown[0].first, "DxfReport");
            EXPECT_EQ(r.messages.shown[0].second, c.box);
        } else {
            EXPECT_TRUE(r.messages.shown.empty());
        }
        ExpectSoundTables(r.model);
    }
}

TEST(ReaderFailures, FileCutOffKeepsWhatWasRead) {
    struct Case {
        const char* name;
        const char* dxf;
        const char* status;
        std::size_t lines;
    };
    const Case cases[] = {
        // The last value has no line end; the open line is not closed.
        {"inside a value", "0\nSECTION\n2\nENTITIES\n0\nLINE\n0\nLINE\n10\n1.5", "cut short", 2},
        // The file ends after a code line: its value is empty, not a number.
        {"after a code line", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n", "7:10/8:", 1},
        {"after a CR", "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r", "cut short", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded r;
        LoadText(r, c.dxf);
        EXPECT_EQ(r.status, c.status);
        ASSERT_EQ(r.model.ModelLines.size(), c.lines);
        // A line starts with colour 256, which is replaced by the layer's colour when the entity
        // is closed. Finding 256 here shows that the end of the file did not close it.
        EXPECT_EQ(r.model.ModelLines.back().color, 256);  // still open
    }
}

TEST(ReaderFailures, MultiMegabyteLines) {
    const std::string big(5 << 20, 'x');
    Loaded r;
    // The second big line stands where a code is expected, so it pairs with LINE and the whole
    // pair is skipped. If the reader lost step here, the CIRCLE after it would not be found.
    LoadText(r, InEntities("0\nMTEXT\n1\n" + big + "\n" + big + "\nLINE\n0\nCIRCLE\n40\n2\n"));
    EXPECT_TRUE(r.status.empty());
    ASSERT_EQ(r.model.ModelTexts.size(), 1u);
    EXPECT_EQ(r.model.ModelTexts[0].str.size(), big.size());
    ASSERT_EQ(r.model.ModelCircles.size(), 1u);
    EXPECT_EQ(r.model.ModelCircles[0].hankei, 2);
}

TEST(ReaderFailures, LongFailingLineIsCutInTheReport) {
    const std::string big(3 << 20, '7');
    Loaded r;
    LoadText(r, InEntities("0\nLINE\n10\n1," + big + "\n"));
    ASSERT_EQ(r.messages.shown.size(), 1u);
    EXPECT_LT(r.messages.shown[0].second.size(), 1000u);
    EXPECT_LT(r.status.size(), 1000u);
    // The start must survive the cut, since it holds the line numbers and the code that lead to
    // the fault.
    EXPECT_EQ(r.status.rfind("7:10/8:1,777", 0), 0u);
    // The ellipsis takes three bytes in UTF-8, hence the last three bytes of the status.
    EXPECT_EQ(r.status.substr(r.status.size() - 3), "…");
}

TEST(ReaderFailures, HugeCountsReserveNothing) {
    Loaded r;
    // Counts in the file are claims, not sizes to allocate. The spline announces 32767 knots and
    // 32767 control points but brings one group 40 value, so its array must have room for just 1.
    LoadText(r, InEntities("0\nSPLINE\n72\n32767\n73\n32767\n40\n1\n"
                           "0\nLEADER\n76\n32767\n10\n1\n20\n2\n30\n3\n"
                           "0\nPOLYLINE\n71\n32767\n72\n-32768\n0\nSEQEND\n"));
    EXPECT_TRUE(r.status.empty());
    ASSERT_EQ(r.model.ModelSplines.size(), 1u);
    EXPECT_EQ(r.model.ModelSplines[0].code40Ary.capacity(), 1u);
    EXPECT_EQ(r.model.ModelLeaders.at(0).p1, (TAcadPoint{1, 2, 3}));
    // The count itself is kept as read, although no vertex follows. A POLYLINE lands in the same
    // table as an LWPOLYLINE.
    EXPECT_EQ(r.model.ModelLwPolylines.at(0).code71, 32767);
}

TEST(ReaderFailures, FileThatCannotBeOpenedIsBusy) {
    TempFile file(InEntities("0\nLINE\n"));
    // What open gives for a file without read permission (root would read it).
    const ScopedOpenFunction denied([](const char*, int) {
        errno = EACCES;
        return -1;
    });
    Loaded r;
    LoadFile(r, file.path());
    // A file that exists but is refused is reported in a box, which says that the DXF file is in
    // use.
    EXPECT_EQ(r.status, "busy");
    ASSERT_EQ(r.messages.shown.size(), 1u);
    EXPECT_EQ(r.messages.shown[0].first, "DxfReport");
    EXPECT_EQ(r.messages.shown[0].second, "DXFファイルは使用中です．");
    EXPECT_EQ(r.model.LayerTable.size(), 1u);
}

TEST(ReaderFailures, ReadErrorStopsAtThePair) {
    // Reading /proc/self/mem at offset 0 fails with an I/O error.
    Loaded r;
    LoadFile(r, "/proc/self/mem");
    EXPECT_EQ(r.status, "1:/2:");
    EXPECT_EQ(r.messages.shown.size(), 1u);
    EXPECT_EQ(r.model.LayerTable.size(), 1u);
}

TEST(ReaderFailures, NotARegularFileIsAnError) {
    // Only the folder of this file is needed: it serves as the directory case, and the pipe made
    // in it is removed along with it.
    TempFile file("");
    const std::string fifo = (file.dir() / "pipe.dxf").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {file.dir().string(), fifo}) {
        SCOPED_TRACE(path);
        Loaded r;
        // Opening a pipe for reading normally blocks until something opens it for writing, and
        // here nothing does, so a plain blocking open would hang the test.
        LoadFile(r, path);  // must not wait for a writer
        EXPECT_EQ(r.status, "error");
        ASSERT_EQ(r.messages.shown.size(), 1u);
        EXPECT_EQ(r.messages.shown[0].second, "DXFファイル読み込み失敗．");
    }
}

TEST(ReaderFailures, WithoutAnOwnerNothingIsShown) {
    TempFile file(InEntities("0\nLINE\n10\nbad\n"));
    DrawingModel model;
    ReadOutcome outcome;
    // Null progress and message sinks are allowed: the fault is then found only in the outcome.
    LoadDxf(model, file.path(), nullptr, nullptr, outcome, TextEncoding::Utf8());
    EXPECT_EQ(OutcomeWord(outcome), "7:10/8:bad");
    // The same outcome object is reused, so the failed pair of the first load must not show
    // through in the second.
    LoadDxf(model, file.dir().string(), nullptr, nullptr, outcome, TextEncoding::Utf8());
    EXPECT_EQ(OutcomeWord(outcome), "error");
}

// Callers get the failed pair as values, not as text to take apart.
TEST(ReaderFailures, AFailedPairIsReportedWithItsLinesAndValues) {
    Loaded r;
    LoadText(r, InEntities("0\nLINE\n10\nbad\n"));
    EXPECT_EQ(r.outcome.end, ReadEnd::BadPair);
    EXPECT_EQ(r.outcome.pair, 4u);
    EXPECT_EQ(r.outcome.CodeLineNumber(), 7u);
    EXPECT_EQ(r.outcome.ValueLineNumber(), 8u);
    EXPECT_EQ(r.outcome.codeLine, "10");
    EXPECT_EQ(r.outcome.valueLine, "bad");
    // A file read again starts from a clean outcome.
    LoadText(r, InEntities("0\nLINE\n10\n1\n"));
    EXPECT_EQ(r.outcome.end, ReadEnd::Complete);
    EXPECT_EQ(r.outcome.pair, 0u);
    EXPECT_EQ(r.outcome.codeLine, "");
}

}  // namespace
}  // namespace selvane
