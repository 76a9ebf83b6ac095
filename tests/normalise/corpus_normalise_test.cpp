// Every real drawing of the corpus is read and normalised; afterwards only the
// primitive tables (and the tables the pipeline leaves alone) hold rows, and
// the extents are usable numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dxf/probes.h"
#include "dxf/reader.h"
#include "dxf/text_encoding.h"
#include "model/growth.h"
#include "normalise/normalise.h"
#include "normalise/polylines.h"
#include "tests/support/outcome_word.h"

namespace selvane {
namespace {

namespace fs = std::filesystem;

// Runs while gtest registers the tests, before any test body, so it cannot skip or assert itself.
// It returns paths relative to the corpus root, and the test body joins them to the root again.
std::vector<std::string> CorpusFiles() {
    std::vector<std::string> files;
    const fs::path root(SELVANE_CORPUS_DIR);
    std::error_code ec;
    for (const char* sub : {"dxf", "pairs"}) {
        // The error code overload makes a missing folder count as "not a directory" instead of
        // throwing, so either folder may be absent.
        if (!fs::is_directory(root / sub, ec)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / sub, ec)) {
            std::string ext = entry.path().extension().string();
            // Lower-casing lets files ending in ".DXF" take part as well.
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (entry.is_regular_file() && ext == ".dxf") {
                files.push_back(fs::relative(entry.path(), root).string());
            }
        }
    }
    // Directory iteration has no defined order; sorting keeps the order of the tests stable
    // between runs and machines.
    std::sort(files.begin(), files.end());
    if (files.empty()) files.push_back("");  // one test that reports the skip
    return files;
}

// Rejects NaN as well as infinity, in z too.
bool Finite(const TAcadPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

class CorpusNormalise : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusNormalise, ReadsAndNormalisesCleanly) {
    if (GetParam().empty()) GTEST_SKIP() << "no corpus at " << SELVANE_CORPUS_DIR;
    const std::string file = (fs::path(SELVANE_CORPUS_DIR) / GetParam()).string();

    std::string version;
    std::string codePage;
    // Version and code page select the text encoding for the load below, so there is no point in
    // going on without them.
    ASSERT_TRUE(ProbeDxfVersion(file, version, codePage));
    DrawingModel m;
    ReadOutcome read;
    // The outcome is only recorded at the end, not asserted, so a partly read drawing must still
    // normalise.
    LoadDxf(m, file, nullptr, nullptr, read, EncodingForDxf(version, codePage));
    // Taken before anything is exploded. Ellipses, splines, solids and faces are left out, so a
    // drawing with nothing but those is not required to yield primitives below.
    const std::size_t entities = m.ModelLines.size() + m.ModelCircles.size() + m.ModelArcs.size() +
                                 m.ModelTexts.size() + m.ModelLwPolylines.size() +
                                 m.ModelInserts.size();

    // The first step of the pipeline, then the count of what the rest adds:
    // the primitive tables grow once from it, so it must be exact.
    ExplodeBlockPolylines(m);
    // Emptied so that the same step inside NormaliseDrawing finds nothing to explode a second
    // time, which would add rows beyond the count.
    EmptyTable(m.BlockLwPolylines);
    EmptyTable(m.BlockLwVertices);
    const PrimitiveCounts counted = CountNormalisedRows(m);
    const PrimitiveCounts before{m.ModelLines.size(), m.ModelCircles.size(), m.ModelArcs.size(),
                                 m.ModelTexts.size()};

    NormaliseDrawing(m);

    // With 100 lines before and 40 counted, exactly 140 must exist now. The sizes are unsigned, so
    // a table that shrank would wrap to a huge difference and fail as well.
    EXPECT_EQ(m.ModelLines.size() - before.lines, counted.lines);
    EXPECT_EQ(m.ModelCircles.size() - before.circles, counted.circles);
    EXPECT_EQ(m.ModelArcs.size() - before.arcs, counted.arcs);
    EXPECT_EQ(m.ModelTexts.size() - before.texts, counted.texts);

    EXPECT_TRUE(m.BlockLwPolylines.empty());
    EXPECT_TRUE(m.BlockLwVertices.empty());
    EXPECT_TRUE(m.ModelLwPolylines.empty());
    EXPECT_TRUE(m.ModelLwVertices.empty());
    EXPECT_TRUE(m.ModelEllipses.empty());
    EXPECT_TRUE(m.BlockInserts.empty());
    EXPECT_TRUE(m.BlockTable.empty());
    EXPECT_TRUE(m.ModelFaces.empty());
    EXPECT_TRUE(m.ModelLeaders.empty());
    EXPECT_TRUE(m.ModelSolids.empty());
    EXPECT_TRUE(m.ModelSplines.empty());
    // No spare capacity may remain, which a table grown row by row would normally leave behind.
    EXPECT_EQ(m.ModelLines.capacity(), m.ModelLines.size());
    EXPECT_EQ(m.ModelTexts.capacity(), m.ModelTexts.size());

    const TExtents& e = m.ModelExtents;
    ASSERT_TRUE(Finite(e.min) && Finite(e.max));
    // Equality is allowed: a drawing with nothing visible has an all-zero box, and one vertical
    // line has no width.
    EXPECT_LE(e.min.x, e.max.x);
    EXPECT_LE(e.min.y, e.max.y);
    if (entities > 0) {
        EXPECT_FALSE(m.ModelLines.empty() && m.ModelCircles.empty() && m.ModelArcs.empty() &&
                     m.ModelTexts.empty());
    }
    for (const TAcadLineBlk& line : m.ModelLines) {
        ASSERT_TRUE(Finite(line.st) && Finite(line.ed)) << line.layer;
    }
    // Rows with an empty string must not survive normalisation.
    for (const TTextBlk& text : m.ModelTexts) ASSERT_FALSE(text.str.empty());
    RecordProperty("read_status", OutcomeWord(read));
    RecordProperty("lines", static_cast<int>(m.ModelLines.size()));
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusNormalise, ::testing::ValuesIn(CorpusFiles()),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores here, so
                             // "dxf/plan-1.dxf" becomes "dxf_plan_1_dxf". Names must also be
                             // unique, so corpus paths may not differ in punctuation alone.
                             std::string name = info.param.empty() ? "absent" : info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace selvane
