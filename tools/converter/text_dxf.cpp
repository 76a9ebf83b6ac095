/*
 * Rewrites text DXF as clean pairs of group code and value, mending broken values and layer
 * colours on the way. RepairTextDxf reads line by line, alternating between code and value, and
 * holds one pair back because stray lines may still extend its value. When the next group code
 * arrives, writePair corrects a layer colour if needed, writes the pair and passes it to Place,
 * whose section, record and handle steer the handling of later pairs.
 */
#include "tools/converter/text_dxf.h"

#include <cctype>
#include <charconv>

namespace selvane::converter {
namespace {

constexpr int kLowestCode = -5;
constexpr int kHighestCode = 1071;

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Succeeds only if the number fills the whole trimmed text. On failure v may still have changed:
// "12x" stores 12 and returns false.
bool ParseInt(std::string_view s, int& v) {
    s = TrimBlanks(s);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

std::string UpperHex(std::string_view s) {
    std::string h(TrimBlanks(s));
    for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return h;
}

// The line up to its first control character other than a tab.
std::string_view CutAtControl(std::string_view line, bool& cut) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Without the unsigned type, bytes from 0x80 up could be negative and pass for control
        // characters, which would cut UTF-8 text.
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c < 0x20 && c != '\t') {
            cut = true;
            return line.substr(0, i);
        }
    }
    cut = false;
    return line;
}

// Where the pairs written so far stand: section, record and its handle.
struct Place {
    std::string section;
    std::string record;
    std::string handle;
    bool sectionNameNext = false;

    void Take(int code, std::string_view value) {
        value = TrimBlanks(value);
        if (code == 0) {
            record = value;
            // A record without a handle must not inherit the one before it.
            handle.clear();
            sectionNameNext = value == "SECTION";
        } else if (code == 2 && sectionNameNext) {
            section = value;
            // Only the first code 2 after (0, SECTION) names the section; later ones are ordinary
            // names inside it.
            sectionNameNext = false;
        } else if (code == 5) {
            handle = UpperHex(value);
        }
    }
};

}  // namespace

bool IsGroupCodeLine(std::string_view line) {
    int code = 0;
    return ParseInt(line, code) && code >= kLowestCode && code <= kHighestCode;
}

bool ParseLayerStates(std::string_view text, LayerStates& states) {
    states.clear();
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = TrimBlanks(text.substr(0, end));
        // At the last line end is npos, and npos + 1 would wrap to 0, so the loop would never
        // finish.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) continue;
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) return false;
        const std::string_view state = TrimBlanks(line.substr(blank));
        if (state != "0" && state != "1") return false;
        // Keys are upper case to match Place::handle. A repeated handle takes its last state, and
        // a bad line leaves the earlier entries in states.
        states[UpperHex(line.substr(0, blank))] = state == "1";
    }
    return true;
}

bool RepairTextDxf(std::string_view text, std::ostream& out, RepairSummary& summary,
                   std::string& error, const LayerStates* layers) {
    summary = {};
    const std::size_t firstEnd = text.find('\n');
    const bool crlf =
        firstEnd != std::string_view::npos && firstEnd > 0 && text[firstEnd - 1] == '\r';
    const std::string_view eol = crlf ? "\r\n" : "\n";

    // The last pair is held back until the next group code shows that its
    // value is complete.
    bool havePair = false;
    std::string codeLine;
    int code = 0;
    std::string value;
    bool valueCut = false;  // it lost bytes already: later strays are dropped
    bool expectCode = true;
    Place place;
    std::size_t lineNumber = 0;
    std::size_t records = 0;        // code-0 pairs written so far
    std::size_t damagedRecord = 0;  // the last record counted as damaged
    auto noteCut = [&] {
        ++summary.cutValues;
        // Two cut values in one record add 2 to cutValues but only 1 to damagedEntities.
        if (records == damagedRecord) return;
        if (place.section != "BLOCKS" && place.section != "ENTITIES") return;
        damagedRecord = records;
        ++summary.damagedEntities[place.record];
    };

    auto atEof = [&] { return havePair && code == 0 && TrimBlanks(value) == "EOF"; };
    auto writePair = [&] {
        if (!havePair) return;
        // place knows only pairs already written, so the handle has to come before the colour in
        // its record.
        if (layers && code == 62 && place.section == "TABLES" && place.record == "LAYER") {
            int colour = 0;
            const auto state = layers->find(place.handle);
            // A layer without a known state is shown: the writer's sign says nothing.
            const bool off = state != layers->end() && state->second;
            if (state == layers->end()) ++summary.unknownLayers;
            // The sign flips only when it disagrees with the state: -7 on a shown layer becomes 7,
            // 7 on an off layer becomes -7, and the other two cases stay as they are.
            if (ParseInt(value, colour) && off == (colour > 0)) {
                value = std::to_string(-colour);
                ++summary.layerColours;
            }
        }
        out << codeLine << eol << value << eol;
        place.Take(code, value);
        if (code == 0) ++records;
        havePair = false;
    };

    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // The CR of a CRLF end must go first, or CutAtControl would count it as damage; writePair
        // adds the chosen line end again.
        if (line.ends_with('\r')) line.remove_suffix(1);
        ++lineNumber;

        if (!expectCode) {
            value.assign(CutAtControl(line, valueCut));
            if (valueCut) noteCut();
            havePair = true;
            expectCode = true;
            continue;
        }
        // Whatever follows the end of the drawing is not part of it.
        if (atEof()) break;
        if (IsGroupCodeLine(line)) {
            // Must run before codeLine and code are overwritten, since it still writes the
            // previous pair from them.
            writePair();
            codeLine.assign(line);
            ParseInt(line, code);
            expectCode = false;
            continue;
        }
        // Once a first pair is read, one is always held here, so this fails only on the very first
        // line.
        if (!havePair) {
            error = "line " + std::to_string(lineNumber) + " is not a group code";
            return false;
        }
        ++summary.strayLines;
        // "ab" followed by a stray "cd" becomes "ab^Jcd". If the stray line is itself cut,
        // valueCut turns true and further strays are only counted.
        if (!valueCut) {
            value += "^J";
            value += CutAtControl(line, valueCut);
            if (valueCut) noteCut();
        }
    }
    if (!expectCode) {
        error = "the text ends after a group code";
        return false;
    }
    // Empty text also ends up here, as no pair is held.
    if (!atEof()) {
        error = "the text ends before the EOF group";
        return false;
    }
    // The EOF pair is still held back at this point. A failed stream returns false with error left
    // untouched.
    writePair();
    return static_cast<bool>(out);
}

}  // namespace selvane::converter
