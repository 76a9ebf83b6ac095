// One run of selvane-diff: load both drawings, compare, report.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "app/cli/cli_options.h"
#include "load/load_drawing.h"
#include "model/slots.h"

namespace selvane {

// Exit statuses, as diff(1) has them.
inline constexpr int kExitSame = 0;
inline constexpr int kExitDifferent = 1;
inline constexpr int kExitTrouble = 2;

// Runs the comparison the options ask for; `defaultTolerance` applies when
// the command line names none. Results go to `out`, messages and the progress
// indicator (when `showProgress`, i.e. standard error is a terminal) to `err`.
// A drawing read only partly still gets its results printed, with status 2.
// Writes the picture --png asks for (the program supplies it: it needs Qt);
// false with a reason.
using PictureWriter =
    std::function<bool(const CompareSlots& slots, const CliOptions& options, std::string& error)>;

// DWG and binary DXF go through `converter`; without one they are reported as
// needing it.
int RunDiff(const CliOptions& options, double defaultTolerance, std::ostream& out,
            std::ostream& err, bool showProgress, const PictureWriter& picture = {},
            const ConvertStep& converter = {});

}  // namespace selvane
