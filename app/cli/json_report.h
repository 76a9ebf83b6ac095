// The JSON document of a run of selvane-diff, written by Qt's JSON writer.
#pragma once

#include <ostream>

#include "app/cli/run_diff.h"

namespace selvane {

// The tolerance; for each drawing its file, version, rows per kind, the
// visible entities it left out by kind (not_compared, {} when none), the
// differences per kind and per class, and their list (each item with its
// class, a moved or changed one with its partner's index in the other list, a
// moved one with the displacement dx, dy from drawing 1 to drawing 2); and the
// seconds each step took. Keys come in alphabetical order. Numbers JSON cannot
// hold (NaN, infinities, values beyond a double) are null; bytes of a text
// that are not UTF-8 become U+FFFD.
void WriteJsonReport(std::ostream& out, const CompareSlots& slots, const RunFigures& figures);

}  // namespace selvane
