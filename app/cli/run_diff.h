// One run of selvane-diff: load both drawings, compare, report.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "app/cli/cli_options.h"
#include "compare/diff_classes.h"
#include "compare/diff_lists.h"
#include "load/load_drawing.h"
#include "model/slots.h"
#include "model/tolerance.h"

namespace selvane {

// Exit statuses, as diff(1) has them.
inline constexpr int kExitSame = 0;
inline constexpr int kExitDifferent = 1;
inline constexpr int kExitTrouble = 2;

// What a finished run reports besides the drawings and their differences.
struct RunFigures {
    double tolerance = 0;
    std::uint32_t load1Milliseconds = 0;
    std::uint32_t load2Milliseconds = 0;
    std::uint32_t compareMilliseconds = 0;
    DiffClasses classes;  // of the listed differences; computed by the writer when left empty
};

// The classes of the run's lists: `figures.classes` when it fits them, else
// computed from the slots.
DiffClasses ClassesOf(const CompareSlots& slots, const RunFigures& figures);

// Runs the comparison the options ask for, at options.tolerance (the caller
// fills it in from the settings file when the command line names none), else
// at kDefaultTolerance. Results go to `out`, messages and the progress
// indicator (when `showProgress`, i.e. standard error is a terminal) to `err`.
// A drawing read only partly still gets its results printed, with status 2.
// Writes the picture --png asks for (the program supplies it: it needs Qt);
// false with a reason.
using PictureWriter =
    std::function<bool(const CompareSlots& slots, const CliOptions& options, std::string& error)>;

// Writes the document --json asks for (the program supplies it: it uses Qt's
// JSON writer).
using JsonWriter =
    std::function<void(std::ostream& out, const CompareSlots& slots, const RunFigures& figures)>;

// Writes the HTML file --report asks for (the program supplies it: it needs
// Qt for the picture); false with a reason.
using ReportWriter = std::function<bool(const CompareSlots& slots, const RunFigures& figures,
                                        const CliOptions& options, std::string& error)>;

// DWG and binary DXF go through `converter`; without one they are reported as
// needing it.
int RunDiff(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress,
            const PictureWriter& picture = {}, const ConvertStep& converter = {},
            const JsonWriter& json = {}, const ReportWriter& report = {});

}  // namespace selvane
