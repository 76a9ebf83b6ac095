// selvane-diff --set: two folders of a drawing set compared sheet by sheet on
// every core, each pair read and compared by RunDiff exactly as a run with
// two files, with one summary (text or JSON) and an index page of the pair
// reports.
#pragma once

#include <QByteArray>
#include <array>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/cli_options.h"
#include "app/cli/drawing_set.h"
#include "app/cli/run_diff.h"

namespace selvane {

enum class SheetStatus { Unchanged, Changed, Added, Removed, Failed };
inline constexpr const char* kSheetStatusNames[] = {"unchanged", "changed", "added", "removed",
                                                    "failed"};

struct SheetResult {
    SheetPair pair;
    SheetStatus status = SheetStatus::Failed;
    // Moved, changed, removed, added as the two-file run counts them
    // (kClassNames order).
    std::array<std::size_t, 4> classes{};
    std::string reason;  // why the pair failed: what the run said
    std::string report;  // the pair's report, a file name in the report folder
};

// Runs one pair: RunDiff with the options given and the writers of the
// program (the converter one of the pair's own). `json` is the set's own
// writer, which takes the pair's figures.
using PairRunner = std::function<int(const CliOptions& pairOptions, std::ostream& out,
                                     std::ostream& err, const JsonWriter& json)>;

// Compares every pair with both drawings on `threads` threads (all cores when
// 0), and fills in the added and removed ones. The pair reports go to
// `reportFolder` when it is not empty. A pair that throws or whose run fails
// is failed with its reason; the others go on. `done` (may be empty) is told,
// from the worker threads but one at a time, how many pairs are finished and
// how many of them failed.
std::vector<SheetResult> CompareSheets(const std::vector<SheetPair>& pairs,
                                       const CliOptions& options, const PairRunner& runner,
                                       unsigned threads, const std::string& reportFolder,
                                       const std::function<void(int done, int failed)>& done = {});

// The index page: one row per sheet, changed sheets first, each linking to
// its pair's report. Self-contained UTF-8 HTML without script.
QByteArray SetIndexHtml(const std::vector<SheetResult>& results, const std::string& folder1,
                        const std::string& folder2);

// The whole run of --set: options.drawing1 and drawing2 are the folders,
// options.report (when set) the report folder. Status 0 when no sheet
// changed, 1 when one did (or was added or removed), 2 when a pair failed or
// a folder could not be read.
int RunSet(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress,
           const PairRunner& runner);

}  // namespace selvane
