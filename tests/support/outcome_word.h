// A read outcome as one short word, for case tables, benchmark lines and
// fuzz checks (the window and selvane-diff word it for users themselves).
#pragma once

#include <string>

#include "dxf/read_outcome.h"
#include "dxf/reader_report.h"

namespace selvane {

// The read outcome in one short word for the case tables: empty when read to
// the end, "busy", "error", "cut short", "no drawing", or the failed pair's
// "2n-1:code/2n:value".
inline std::string OutcomeWord(const ReadOutcome& outcome) {
    switch (outcome.end) {
        case ReadEnd::Complete:
            return "";
        case ReadEnd::Busy:
            return "busy";
        case ReadEnd::Error:
            return "error";
        case ReadEnd::NoDrawing:
            return "no drawing";
        case ReadEnd::CutShort:
            return "cut short";
        case ReadEnd::BadPair:
            return PairLinesText(outcome);
    }
    return "?";
}

}  // namespace selvane
