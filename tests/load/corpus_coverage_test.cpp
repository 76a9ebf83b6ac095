// Real drawings under both scopes: what the compared scope leaves out of a
// few of them, and every drawing compared with itself under the all-kinds
// scope.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/entity_rules.h"
#include "load/load_drawing.h"
#include "tests/support/self_compare.h"

namespace selvane {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = SELVANE_CORPUS_DIR;

// Every text DXF: the single drawings and both sides of every pair.
std::vector<fs::path> Drawings() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(kCorpus / "dxf", ec))
        if (e.is_regular_file()) files.push_back(e.path());
    for (const auto& e : fs::directory_iterator(kCorpus / "pairs", ec)) {
        for (const char* side : {"a.dxf", "b.dxf"})
            if (fs::is_regular_file(e.path() / side)) files.push_back(e.path() / side);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Checked against the corpus notes' entity counts: of the AutoCAD sample's
// ENTITIES, HATCH 8, POINT 6 and MULTILEADER 15 are not read and its
// paper-space VIEWPORTs are frames; the other 34 points are the definition
// points of its dimensions (one count per dimension that shows them), the
// rest lies in the blocks its references place.
struct LeftOut {
    const char* file;
    NotCompared expected;
};

TEST(CorpusCoverage, CompareScopeNamesWhatItLeavesOut) {
    if (!fs::is_directory(kCorpus / "dxf")) GTEST_SKIP() << "no corpus at " << kCorpus;
    const LeftOut cases[] = {
        {"acadsharp_sample_AC1015_ascii.dxf",
         {{"3DSOLID", 2},
          {"ACAD_TABLE", 2},
          {"HATCH", 8},
          {"IMAGE", 1},
          {"MESH", 2},
          {"MLINE", 3},
          {"MULTILEADER", 15},
          {"PDFUNDERLAY", 1},
          {"POINT", 40},
          {"RAY", 1},
          {"REGION", 1},
          {"SHAPE", 1},
          {"TOLERANCE", 3},
          {"WIPEOUT", 1},
          {"XLINE", 1}}},
        // Two solids in a block its model places once; the compared scope
        // draws block solids only in dimension graphics.
        {"libredwg_example_r14.dxf",
         {{"3DSOLID", 1},
          {"ACAD_PROXY_ENTITY", 1},
          {"ATTDEF", 2},
          {"HATCH", 1},
          {"MLINE", 1},
          {"POINT", 130},
          {"RAY", 1},
          {"REGION", 2},
          {"SOLID", 2},
          {"TOLERANCE", 1},
          {"WIPEOUT", 2},
          {"XLINE", 1}}},
        {"ezdxf_transform_hatch_pattern.dxf", {{"HATCH", 19}}},
        {"ezdxf_Leica_Disto_S910.dxf", {{"POINT", 11}}},
        {"ezdxf_dimension_in_nested_blocks.dxf", {{"DIMENSION", 2}, {kNestedTooDeep, 4}}},
    };
    for (const LeftOut& c : cases) {
        SCOPED_TRACE(c.file);
        DrawingSlot slot;
        const LoadResult r = LoadDrawing((kCorpus / "dxf" / c.file).string(), slot);
        ASSERT_EQ(r.status, LoadStatus::Ok) << r.message;
        std::cout << c.file << ": " << NotComparedText(r.notCompared) << "\n";
        EXPECT_EQ(r.notCompared, c.expected) << NotComparedText(r.notCompared);
    }
}

// Underlays without a clip boundary: their size is not in the drawing, so
// there is no frame to compare. (Splines, dimensions, leaders and 3D faces
// inside block definitions are placed under all kinds; the compared scope
// still names them, as the pins above show.)
bool LeftOutInEveryScope(std::string_view kind) {
    for (std::string_view k : {"PDFUNDERLAY", "DGNUNDERLAY", "DWFUNDERLAY"})
        if (k == kind) return true;
    return false;
}

TEST(CorpusCoverage, EveryDrawingComparedWithItselfUnderAllKindsHasNoDifferences) {
    if (!fs::is_directory(kCorpus / "dxf")) GTEST_SKIP() << "no corpus at " << kCorpus;
    for (const fs::path& file : Drawings()) {
        SCOPED_TRACE(file.string());
        CompareSlots s;
        LoadOptions options;
        options.kinds = KindScope::All;
        const LoadResult r = LoadDrawing(file.string(), s.Drawing1, options);
        ASSERT_EQ(r.status, LoadStatus::Ok) << r.message;
        CompareWithItself(s);
        std::cout << file.parent_path().filename().string() << "/" << file.filename().string()
                  << ": " << s.Drawing1.RowCount()
                  << " rows; not compared: " << NotComparedText(r.notCompared) << "\n";
        EXPECT_TRUE(s.Drawing1Diffs.empty());
        EXPECT_TRUE(s.Drawing2Diffs.empty());
        // Nothing the scope reads is left out, and every nesting is followed.
        EXPECT_EQ(r.notCompared.count(kNestedTooDeep), 0u);
        for (const auto& [kind, count] : r.notCompared) {
            if (LeftOutInEveryScope(kind)) continue;
            EXPECT_FALSE(FindEntityKind(kind, KindScope::All)) << kind << " " << count;
        }
    }
}

}  // namespace
}  // namespace selvane
