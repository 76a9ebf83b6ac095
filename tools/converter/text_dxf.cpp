#include "tools/converter/text_dxf.h"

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

// The line up to its first control character other than a tab.
std::string_view CutAtControl(std::string_view line, bool& cut) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c < 0x20 && c != '\t') {
            cut = true;
            return line.substr(0, i);
        }
    }
    cut = false;
    return line;
}

}  // namespace

bool IsGroupCodeLine(std::string_view line) {
    line = TrimBlanks(line);
    if (line.empty()) return false;
    int code = 0;
    auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), code);
    return ec == std::errc() && end == line.data() + line.size() && code >= kLowestCode &&
           code <= kHighestCode;
}

bool RepairTextDxf(std::string_view text, std::ostream& out, RepairSummary& summary,
                   std::string& error) {
    summary = {};
    const std::size_t firstEnd = text.find('\n');
    const bool crlf =
        firstEnd != std::string_view::npos && firstEnd > 0 && text[firstEnd - 1] == '\r';
    const std::string_view eol = crlf ? "\r\n" : "\n";

    bool expectCode = true;
    bool lastCodeIsZero = false;
    std::string value;      // the value of the last pair, written once complete
    bool valueCut = false;  // it lost bytes already: later strays are dropped
    bool havePair = false;
    std::size_t lineNumber = 0;

    auto flushValue = [&] {
        if (!havePair) return;
        out << value << eol;
        havePair = false;
    };

    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        ++lineNumber;

        if (expectCode) {
            // Whatever follows the end of the drawing is not part of it.
            if (havePair && lastCodeIsZero && TrimBlanks(value) == "EOF") break;
            if (IsGroupCodeLine(line)) {
                flushValue();
                out << line << eol;
                lastCodeIsZero = TrimBlanks(line) == "0";
                expectCode = false;
                continue;
            }
            if (!havePair) {
                error = "line " + std::to_string(lineNumber) + " is not a group code";
                return false;
            }
            ++summary.strayLines;
            if (!valueCut) {
                bool cut = false;
                value += "^J";
                value += CutAtControl(line, cut);
                valueCut = cut;
                if (cut) ++summary.cutValues;
            }
            continue;
        }
        value.assign(CutAtControl(line, valueCut));
        if (valueCut) ++summary.cutValues;
        havePair = true;
        expectCode = true;
    }
    if (!expectCode) {
        error = "the text ends after a group code";
        return false;
    }
    if (!(havePair && lastCodeIsZero && TrimBlanks(value) == "EOF")) {
        error = "the text ends before the EOF group";
        return false;
    }
    flushValue();
    return static_cast<bool>(out);
}

}  // namespace selvane::converter
