// Real drawings: every text DXF compared with itself gives no differences,
// and every revision pair gives the differences its changes make.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "compare/diff_lists.h"
#include "compare/engine.h"
#include "load/load_drawing.h"
#include "tests/support/self_compare.h"

namespace selvane {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = SELVANE_CORPUS_DIR;

std::vector<fs::path> Files(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Counts(const std::vector<TDiffAry>& diffs) {
    const char* names[] = {"LINE", "CIRCLE", "ARC", "TEXT"};
    const KindCounts counts = CountKinds(diffs);
    std::string s;
    for (int k = 0; k < 4; ++k)
        s += std::string(names[k]) + " " + std::to_string(counts.count[k]) + (k < 3 ? ", " : "");
    return s;
}

TEST(Corpus, EveryDrawingComparedWithItselfHasNoDifferences) {
    if (!fs::is_directory(kCorpus / "dxf")) GTEST_SKIP() << "no corpus at " << kCorpus;
    for (const fs::path& file : Files(kCorpus / "dxf")) {
        CompareSlots s;
        const LoadResult r = LoadDrawing(file.string(), s.Drawing1);
        ASSERT_EQ(r.status, LoadStatus::Ok) << file << ": " << r.message;
        CompareWithItself(s);
        std::cout << file.filename().string() << ": " << s.Drawing1.RowCount() << " rows"
                  << (r.partial() ? " (partial)" : "") << "; 1: " << Counts(s.Drawing1Diffs)
                  << "; 2: " << Counts(s.Drawing2Diffs) << "\n";
        EXPECT_TRUE(s.Drawing1Diffs.empty()) << file.filename() << ": " << Counts(s.Drawing1Diffs);
        EXPECT_TRUE(s.Drawing2Diffs.empty()) << file.filename() << ": " << Counts(s.Drawing2Diffs);
    }
}

// What each revision pair of the corpus gives at tolerance 0.1: the rows of
// both drawings and the differences of each list by kind (LINE, CIRCLE, ARC,
// TEXT). Checked against the changes the corpus notes describe: the added
// circles, polyline and text of the AutoCAD sample; the one hole removed from
// the keyboard case (the others moved within the tolerance); the 11 lines
// removed from the flange (its changed texts lie in paper space, which is not
// compared); the cut-out of the deck panel moved (4 lines and 4 arcs) and one
// line lengthened; nothing in the control pair or in the plate whose lines
// moved less than the tolerance. The key holes of the second keyboard case
// were resized and its outlines redrawn; the tent of the event plan only
// changed layer and the A3 template only its colours and lineweights, so
// neither has a geometric difference; the event plan of 2022 changed its site
// and the legends of its print layouts; the flange with border lost six
// dimensions that have no geometry block and changed its colours.
struct PairCounts {
    const char* pair;
    std::size_t rows1, rows2;
    std::array<std::size_t, 4> diffs1, diffs2;
};

constexpr PairCounts kPairCounts[] = {
    {"acadsharp_sample_AC1015", 322, 331, {0, 0, 0, 0}, {4, 4, 0, 1}},
    {"azmacro_bottom_kicad", 457, 457, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {"crkbd_case_ja", 1209, 1209, {44, 1, 40, 0}, {45, 0, 40, 0}},
    {"crkbd_case_resize_hole", 1209, 681, {786, 14, 240, 0}, {236, 36, 240, 0}},
    {"crkbd_tent_plate_illustrator", 385, 179, {210, 0, 0, 0}, {4, 0, 0, 0}},
    {"emf2014_retro_tent_layer", 1473, 1473, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {"emf2022_further_updates_layouts", 2829, 2892, {11, 0, 0, 2}, {65, 0, 0, 5}},
    {"ezdxf_text_alignments", 58, 58, {0, 1, 0, 3}, {0, 1, 0, 3}},
    {"libredwg_example_2000_nochange", 3874, 3874, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {"puzzlebox_box_shell_inkscape", 837, 831, {30, 0, 0, 0}, {24, 0, 0, 0}},
    {"puzzlebox_drawer_base_inkscape", 1405, 1401, {374, 0, 0, 0}, {370, 0, 0, 0}},
    {"qcad_flange", 911, 899, {11, 0, 0, 0}, {0, 0, 0, 0}},
    {"qcad_flange_border_2013", 616, 616, {11, 0, 0, 1}, {11, 0, 0, 1}},
    {"qcad_iso_a3_bylayer", 118, 118, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {"voron_deck_panel_250", 72, 72, {5, 0, 4, 0}, {5, 0, 4, 0}},
};

std::array<std::size_t, 4> ByKind(const std::vector<TDiffAry>& diffs) {
    return CountKinds(diffs).count;
}

TEST(Corpus, RevisionPairsGiveTheirKnownCounts) {
    if (!fs::is_directory(kCorpus / "pairs")) GTEST_SKIP() << "no corpus at " << kCorpus;
    std::error_code ec;
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(kCorpus / "pairs", ec))
        if (e.is_directory()) found.push_back(e.path().filename().string());
    std::sort(found.begin(), found.end());
    std::vector<std::string> listed;
    for (const PairCounts& c : kPairCounts) listed.emplace_back(c.pair);
    ASSERT_EQ(found, listed) << "every pair of the corpus needs its row here";

    for (const PairCounts& c : kPairCounts) {
        SCOPED_TRACE(c.pair);
        const fs::path pair = kCorpus / "pairs" / c.pair;
        CompareSlots s;
        const LoadResult a = LoadDrawing((pair / "a.dxf").string(), s.Drawing1);
        const LoadResult b = LoadDrawing((pair / "b.dxf").string(), s.Drawing2);
        ASSERT_EQ(a.status, LoadStatus::Ok) << a.message;
        ASSERT_EQ(b.status, LoadStatus::Ok) << b.message;
        s.CompareRunning = true;
        CompareDrawings(s, 0.1);
        BuildDiffLists(s);
        EXPECT_EQ(s.Drawing1.RowCount(), c.rows1);
        EXPECT_EQ(s.Drawing2.RowCount(), c.rows2);
        EXPECT_EQ(ByKind(s.Drawing1Diffs), c.diffs1) << Counts(s.Drawing1Diffs);
        EXPECT_EQ(ByKind(s.Drawing2Diffs), c.diffs2) << Counts(s.Drawing2Diffs);
        // Each list is in kind order, numbered from 0 within each kind.
        for (const auto* diffs : {&s.Drawing1Diffs, &s.Drawing2Diffs}) {
            int lastKind = 0, next = 0;
            for (const TDiffAry& d : *diffs) {
                ASSERT_GE(d.typ, lastKind);
                if (d.typ != lastKind) next = 0;
                lastKind = d.typ;
                EXPECT_EQ(d.idx, next++);
            }
        }
    }
}

}  // namespace
}  // namespace selvane
