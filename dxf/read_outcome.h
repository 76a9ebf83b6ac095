// How a read of one DXF file ended, as the reader reports it to its callers;
// only the window and the command-line tool turn it into words.
#pragma once

#include <cstdint>
#include <string>

namespace selvane {

enum class ReadEnd {
    Complete,   // read to its end (or no file of that name)
    Busy,       // the file cannot be opened or read
    Error,      // anything else: not a regular file, a code page iconv does not know
    NoDrawing,  // no pair was DXF structure, no section and no end marker
    CutShort,   // the file ends inside a section, or after one without the end marker
    BadPair,    // reading stopped at a pair that failed
};

struct ReadOutcome {
    ReadEnd end = ReadEnd::Complete;
    // BadPair: the number n of the failing pair, whose lines are 2n - 1 and
    // 2n, and those two lines as UTF-8.
    std::uint64_t pair = 0;
    std::string codeLine;
    std::string valueLine;
    // CutShort: the file ends after a section's ENDSEC, with no EOF (the
    // next sections are missing); false when it ends inside a section.
    bool betweenSections = false;

    std::uint64_t CodeLineNumber() const { return 2 * pair - 1; }
    std::uint64_t ValueLineNumber() const { return 2 * pair; }
    // Whatever was read before the end is in the tables in every case.
    bool ReadToEnd() const { return end == ReadEnd::Complete; }
};

}  // namespace selvane
