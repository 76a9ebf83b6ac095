// Mending the text DXF that the DWG reader writes. On some drawings it writes
// bytes from beyond the end of a string (control characters, stray line
// breaks) into a value; a line break there shifts every later pair by one
// line, so that the rest of the drawing would be misread.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace selvane::converter {

struct RepairSummary {
    std::size_t cutValues = 0;   // values cut at a control character
    std::size_t strayLines = 0;  // lines found where a group code belongs
};

// Copies text to out pair by pair. A value is cut at its first control
// character other than a tab (a lone CR included: readers take it as a line
// end). A line that stands where a group code belongs but is not one
// continues the value before it: it is dropped when that value was already
// cut, and otherwise joined to it as ^J (the text DXF form of a line break).
// Fails when no group code follows, or the text ends before the (0, "EOF")
// pair; out must then be discarded.
bool RepairTextDxf(std::string_view text, std::ostream& out, RepairSummary& summary,
                   std::string& error);

// True for a group-code line: an integer from -5 to 1071, blanks around it.
bool IsGroupCodeLine(std::string_view line);

}  // namespace selvane::converter
