// Mending the text DXF that the DWG reader writes.
// - On some drawings it writes bytes from beyond the end of a string
//   (control characters, stray line breaks) into a value; a line break there
//   shifts every later pair by one line, so the rest would be misread.
// - It writes every layer's colour negative, which marks the layer as off:
//   the true on/off states come separately (LayerStates) and are put back.
#pragma once

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>

namespace selvane::converter {

// Layer handle (hex digits, upper case) to whether the layer is off.
using LayerStates = std::unordered_map<std::string, bool>;

// Reads lines of "HANDLE 0" (on) or "HANDLE 1" (off); false on a bad line.
bool ParseLayerStates(std::string_view text, LayerStates& states);

struct RepairSummary {
    std::size_t cutValues = 0;      // values cut at a control character
    std::size_t strayLines = 0;     // lines found where a group code belongs
    std::size_t layerColours = 0;   // layer colours whose sign was put right
    std::size_t unknownLayers = 0;  // layer records without a known state
    // Entities of the BLOCKS and ENTITIES sections with a value cut short, by
    // kind: each counted once.
    std::map<std::string, std::size_t> damagedEntities;
};

// Copies text to out pair by pair. A value is cut at its first control
// character other than a tab (a lone CR included: readers take it as a line
// end). A line that stands where a group code belongs but is not one
// continues the value before it: it is dropped when that value was already
// cut, and otherwise joined to it as ^J (the text DXF form of a line break).
// With layers given, the colour (62) of each LAYER record in TABLES becomes
// negative exactly when its handle (5) is listed as off (unlisted: on).
// Fails when no group code follows, or the text ends before the (0, "EOF")
// pair; out must then be discarded.
bool RepairTextDxf(std::string_view text, std::ostream& out, RepairSummary& summary,
                   std::string& error, const LayerStates* layers = nullptr);

// True for a group-code line: an integer from -5 to 1071, blanks around it.
bool IsGroupCodeLine(std::string_view line);

}  // namespace selvane::converter
