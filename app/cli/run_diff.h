// One run of selvane-diff: load both drawings, compare, report.
#pragma once

#include <ostream>

#include "app/cli/cli_options.h"

namespace selvane {

// Exit statuses, as diff(1) has them.
inline constexpr int kExitSame = 0;
inline constexpr int kExitDifferent = 1;
inline constexpr int kExitTrouble = 2;

// Runs the comparison the options ask for; `defaultTolerance` applies when
// the command line names none. Results go to `out`, messages and the progress
// indicator (when `showProgress`, i.e. standard error is a terminal) to `err`.
// A drawing read only partly still gets its results printed, with status 2.
int RunDiff(const CliOptions& options, double defaultTolerance, std::ostream& out,
            std::ostream& err, bool showProgress);

}  // namespace selvane
