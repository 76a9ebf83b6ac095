// Real drawings: every text DXF compared with itself gives no differences,
// and every revision pair runs and gives plausible lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "compare/diff_lists.h"
#include "compare/engine.h"
#include "compare/load_drawing.h"

namespace selvane {
namespace {

namespace fs = std::filesystem;

// Runs the loader, the matching engine and the list builder over drawings found on disk below one
// corpus folder. The first test loads each drawing once and compares it with a copy of itself; the
// second loads the two drawings in each pair folder. Both follow the same order: load, set the
// running flag, compare, then build the lists from the marks which the comparison left. Printed
// row and difference counts allow a run to be judged by eye.
const fs::path kCorpus = SELVANE_CORPUS_DIR;

// Sorted because a directory iterator gives no fixed order, so output and first failure stay the
// same from run to run. A folder that cannot be opened gives an empty list through the error code.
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
    std::string s;
    for (int k = 0; k < 4; ++k)
        s +=
            std::string(names[k]) + " " + std::to_string(CountKind(diffs, k)) + (k < 3 ? ", " : "");
    return s;
}

TEST(Corpus, EveryDrawingComparedWithItselfHasNoDifferences) {
    // A missing folder skips the test instead of failing it, so machines without the corpus can
    // run the suite.
    if (!fs::is_directory(kCorpus / "dxf")) GTEST_SKIP() << "no corpus at " << kCorpus;
    for (const fs::path& file : Files(kCorpus / "dxf")) {
        CompareSlots s;
        const LoadResult r = LoadDrawing(file.string(), s.Drawing1);
        ASSERT_EQ(r.status, LoadStatus::Ok) << file << ": " << r.message;
        // Copying gives each slot its own rows, and so its own matched marks.
        s.Drawing2 = s.Drawing1;
        // With the flag cleared, kinds other than lines would not run and their rows would be
        // listed as differences.
        s.CompareRunning = true;
        CompareDrawings(s, 0.1);
        BuildDiffLists(s);
        std::cout << file.filename().string() << ": " << s.Drawing1.RowCount() << " rows"
                  << (r.partial() ? " (partial)" : "") << "; 1: " << Counts(s.Drawing1Diffs)
                  << "; 2: " << Counts(s.Drawing2Diffs) << "\n";
        EXPECT_TRUE(s.Drawing1Diffs.empty()) << file.filename() << ": " << Counts(s.Drawing1Diffs);
        EXPECT_TRUE(s.Drawing2Diffs.empty()) << file.filename() << ": " << Counts(s.Drawing2Diffs);
    }
}

TEST(Corpus, RevisionPairsGivePlausibleLists) {
    if (!fs::is_directory(kCorpus / "pairs")) GTEST_SKIP() << "no corpus at " << kCorpus;
    std::error_code ec;
    std::vector<fs::path> pairs;
    for (const auto& e : fs::directory_iterator(kCorpus / "pairs", ec))
        if (e.is_directory()) pairs.push_back(e.path());
    std::sort(pairs.begin(), pairs.end());
    for (const fs::path& pair : pairs) {
        CompareSlots s;
        const LoadResult a = LoadDrawing((pair / "a.dxf").string(), s.Drawing1);
        const LoadResult b = LoadDrawing((pair / "b.dxf").string(), s.Drawing2);
        ASSERT_EQ(a.status, LoadStatus::Ok) << pair << ": " << a.message;
        ASSERT_EQ(b.status, LoadStatus::Ok) << pair << ": " << b.message;
        s.CompareRunning = true;
        CompareDrawings(s, 0.1);
        BuildDiffLists(s);
        std::cout << pair.filename().string() << ": rows " << s.Drawing1.RowCount() << " / "
                  << s.Drawing2.RowCount() << "; 1: " << Counts(s.Drawing1Diffs)
                  << "; 2: " << Counts(s.Drawing2Diffs) << "\n";
        // Each list holds at most the rows of its drawing, in kind order,
        // numbered from 0 within each kind.
        for (const auto* diffs : {&s.Drawing1Diffs, &s.Drawing2Diffs}) {
            EXPECT_LE(diffs->size(), std::max(s.Drawing1.RowCount(), s.Drawing2.RowCount()));
            // Kinds 0, 0, 1, 3 must carry the numbers 0, 1, 0, 0: the counter restarts whenever
            // the kind rises, and a falling kind ends the test.
            int lastKind = 0, next = 0;
            for (const TDiffAry& d : *diffs) {
                ASSERT_GE(d.typ, lastKind) << pair;
                if (d.typ != lastKind) next = 0;
                lastKind = d.typ;
                EXPECT_EQ(d.idx, next++) << pair;
            }
        }
        // For this pair plausible is not enough: both lists must be empty.
        if (pair.filename() == "libredwg_example_2000_nochange") {
            EXPECT_TRUE(s.Drawing1Diffs.empty());
            EXPECT_TRUE(s.Drawing2Diffs.empty());
        }
    }
}

}  // namespace
}  // namespace selvane
