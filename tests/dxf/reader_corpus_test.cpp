// Every text DXF of the corpus is read completely, and the tables keep the
// invariants the later passes rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dxf/probes.h"
#include "dxf/reader.h"
#include "dxf/text_encoding.h"
#include "reader_fixture.h"

namespace selvane {
namespace {

namespace fs = std::filesystem;

fs::path CorpusDir() {
    return fs::path(SELVANE_CORPUS_DIR);
}

// Folders that do not exist are skipped, so an absent corpus gives an empty list instead of an
// exception from the iterator. The result is sorted because directory iteration has no specified
// order, and the files should run in the same order everywhere.
std::vector<fs::path> TextDxfFiles() {
    std::vector<fs::path> files;
    for (const char* folder : {"dxf", "pairs"}) {
        const fs::path dir = CorpusDir() / folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            // Only the extension copy is lowered, so both ".dxf" and ".DXF" match while the stored
            // path keeps its real spelling.
            std::string ext = entry.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (entry.is_regular_file() && ext == ".dxf") files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Everything one read yields. The encoding is kept beside the model so that a test can also check
// which decoding was chosen.
struct Read {
    DrawingModel model;
    std::string version;
    ReadOutcome outcome;
    std::string status;  // OutcomeWord(outcome)
    TextEncoding encoding;
};

// Fills a reference and returns nothing, because ASSERT macros of gtest only compile in functions
// returning void. The probe has to run first: its version and code page decide the encoding that
// LoadDxf then decodes with.
void ReadCorpusFile(const fs::path& path, Read& out) {
    std::string version, codePage;
    ASSERT_TRUE(ProbeDxfVersion(path.string(), version, codePage));
    out.encoding = EncodingForDxf(version, codePage);
    out.version = LoadDxf(out.model, path.string(), nullptr, nullptr, out.outcome, out.encoding);
    out.status = OutcomeWord(out.outcome);
    // The loader finds the version on its own. It must agree with the probe, or the encoding was
    // picked for a different version than the one read.
    EXPECT_EQ(out.version, version);
}

// Holds only if a table has no spare room: 3 rows need a capacity of 3, and an empty table needs a
// capacity of 0.
template <class T>
void ExpectExact(const std::vector<T>& table, const char* name) {
    EXPECT_EQ(table.capacity(), table.size()) << name;
}

// A vertex names its polyline by row index, so each polyline must carry its own index in ihand.
// Polylines without vertices are allowed: for three polylines the vertex values 0, 0, 2 pass,
// while 0, 2, 1 fail at the last one.
void ExpectVerticesFollowTheirPolylines(const std::vector<TLwpBlk>& polylines,
                                        const std::vector<TLwpVer>& vertices) {
    for (std::size_t i = 0; i < polylines.size(); ++i) {
        ASSERT_EQ(polylines[i].ihand, static_cast<int32>(i));
    }
    int32 previous = 0;
    for (const TLwpVer& v : vertices) {
        // Tested before the cast below, which would turn a negative index into a huge unsigned one
        // and blur the failure message.
        ASSERT_GE(v.ihand, 0);
        ASSERT_LT(static_cast<std::size_t>(v.ihand), polylines.size());
        // Runs are contiguous and in polyline order.
        ASSERT_GE(v.ihand, previous);
        previous = v.ihand;
    }
}

// Checks the rules that link one table to another, then the exact size of each table that
// ForEachTable visits. It holds for drawings of any content, since empty tables pass the loops
// without a check.
void ExpectInvariants(const DrawingModel& m) {
    // At least one layer row is expected even without any entities; a load that fails leaves one
    // too, as UnknownCodePageIsAnError checks.
    EXPECT_GE(m.LayerTable.size(), 1u);
    for (const TTextBlk& t : m.ModelTexts) ASSERT_FALSE(t.str.empty());
    for (const TTextBlk& t : m.BlockTexts) ASSERT_FALSE(t.str.empty());
    ExpectVerticesFollowTheirPolylines(m.ModelLwPolylines, m.ModelLwVertices);
    ExpectVerticesFollowTheirPolylines(m.BlockLwPolylines, m.BlockLwVertices);

    // The set must be complete before the rows below are looked up in it. Block names that occur
    // twice collapse into one entry, which is enough for a membership test.
    std::set<std::string> blocks;
    for (const TBlockBlk& b : m.BlockTable) {
        blocks.insert(b.name);
        ExpectExact(b.InsertAry, "InsertAry");
        // A nested insert names the block that contains it in dimBlkName; the block it places is
        // in its name field.
        for (const TInsertBlk& i : b.InsertAry) EXPECT_EQ(i.dimBlkName, b.name);
    }
    // ASSERT stops at the first row without a block, so one broken name in a large table does not
    // print thousands of failures.
    for (const TAcadLineBlk& r : m.BlockLines) ASSERT_TRUE(blocks.count(r.bname)) << r.bname;
    for (const TCircleBlk& r : m.BlockCircles) ASSERT_TRUE(blocks.count(r.bname)) << r.bname;
    for (const TArcBlk& r : m.BlockArcs) ASSERT_TRUE(blocks.count(r.bname)) << r.bname;
    for (const TTextBlk& r : m.BlockTexts) ASSERT_TRUE(blocks.count(r.bname)) << r.bname;
    for (const TLwpBlk& r : m.BlockLwPolylines) ASSERT_TRUE(blocks.count(r.bname)) << r.bname;
    for (const TSolidBlk& r : m.BlockSolids) ASSERT_TRUE(blocks.count(r.bname)) << r.bname;
    // An empty bname is what marks a row as belonging to the model and not to a block.
    for (const TAcadLineBlk& r : m.ModelLines) ASSERT_TRUE(r.bname.empty());

    // The lambda is generic because the row type differs from table to table.
    ForEachTable(m, [](const auto& table, const auto& entry) { ExpectExact(table, entry.name); });
}

TEST(ReaderCorpus, EveryTextDxfReadsToItsEnd) {
    const std::vector<fs::path> files = TextDxfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus at " << CorpusDir();
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.lexically_relative(CorpusDir()).string());
        // Declared inside the loop so that no rows of the previous file remain in the model.
        Read r;
        ReadCorpusFile(path, r);
        // An empty status word means the reader got to the end; a failure gives "error" or the
        // position of the failing line.
        EXPECT_EQ(r.status, "");
        ExpectInvariants(r.model);
    }
}

// Polylines and vertices count the classic POLYLINE form as well as LWPOLYLINE, since the reader
// stores both in the same tables.
TEST(ReaderCorpus, EntityCountsOfKnownFiles) {
    struct Case {
        const char* file;
        std::size_t lines, circles, polylines, vertices, texts;
    };
    // Counts of the ENTITIES section as the corpus manifest lists them.
    const Case cases[] = {
        {"dxf/ezdxf_edgeminer_3_us_main.dxf", 10052, 0, 0, 0, 1},
        {"dxf/kicad_crkbd-F.Cu.dxf", 40534, 276, 0, 0, 0},
        {"dxf/langmuir_NestTest_r12.dxf", 0, 0, 985, 37461, 0},
        {"dxf/qcad_dl3dl_Symbole.dxf", 4864, 11, 0, 0, 1572},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = CorpusDir() / c.file;
        if (!fs::exists(path)) GTEST_SKIP() << "corpus file missing: " << path;
        Read r;
        ReadCorpusFile(path, r);
        EXPECT_EQ(r.model.ModelLines.size(), c.lines);
        EXPECT_EQ(r.model.ModelCircles.size(), c.circles);
        EXPECT_EQ(r.model.ModelLwPolylines.size(), c.polylines);
        EXPECT_EQ(r.model.ModelLwVertices.size(), c.vertices);
        EXPECT_EQ(r.model.ModelTexts.size(), c.texts);
    }
}

TEST(ReaderCorpus, TextsAcrossEncodings) {
    // A null text means that only the status and the encoding are checked for that file.
    struct Case {
        const char* file;
        bool utf8;
        const char* text;  // a text row or a layer name that must appear
        bool layer;
    };
    const Case cases[] = {
        // The same drawing as R2000 (ANSI_1252) and R2007 (UTF-8), both with
        // the degree sign written as \U+00B0.
        {"dxf/acadsharp_sample_AC1015_ascii.dxf", false, "94°", false},
        {"dxf/acadsharp_sample_AC1021_ascii.dxf", true, "94°", false},
        // Chinese layer name in a UTF-8 file.
        {"dxf/libredwg_gh109_1_tarch_cjk.dxf", true, "洁具", true},
        // Japanese code page files (their texts are ASCII) read as CP932.
        {"dxf/puzzlebox_letter_mask_ansi932.dxf", false, nullptr, false},
        {"dxf/ezdxf_small_r13_dos932.dxf", false, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = CorpusDir() / c.file;
        if (!fs::exists(path)) GTEST_SKIP() << "corpus file missing: " << path;
        Read r;
        ReadCorpusFile(path, r);
        EXPECT_EQ(r.status, "");
        EXPECT_EQ(r.encoding.utf8, c.utf8);
        // The code page name is compared only for the rows without a text, which are the two
        // Japanese files.
        if (!c.utf8 && c.text == nullptr) {
            EXPECT_EQ(r.encoding.codePage, "CP932");
        }
        if (c.text == nullptr) continue;
        bool found = false;
        if (c.layer) {
            for (const TLayer& l : r.model.LayerTable) found = found || l.Name == c.text;
        } else {
            // The text may sit in the model or inside a block, so both tables are searched. The
            // whole string has to match, not a part of it.
            for (const auto* table : {&r.model.ModelTexts, &r.model.BlockTexts}) {
                for (const TTextBlk& t : *table) found = found || t.str == c.text;
            }
        }
        EXPECT_TRUE(found) << c.text;
    }
}

}  // namespace
}  // namespace selvane
