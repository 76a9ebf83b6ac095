/*
 * Decides from the leading bytes of a file which drawing format it holds, and derives the name of
 * its converted copy. ClassifySource tries the binary DXF sentinel, then a DWG version code, then
 * the line-based text DXF test; the first match wins, and without one the kind stays kUnknown. No
 * state is kept between calls.
 */
#include "tools/converter/source_kind.h"

#include <cctype>

#include "tools/converter/binary_dxf.h"

namespace selvane::converter {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // NextLine leaves the CR of a CRLF line end in place, so it is removed here.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// Next line of head without its end; false when no complete line is left.
bool NextLine(std::string_view& head, std::string_view& line) {
    const std::size_t end = head.find('\n');
    // An unterminated last line is not returned: a head cut at a byte limit may stop in the middle
    // of it.
    if (end == std::string_view::npos) return false;
    line = head.substr(0, end);
    head.remove_prefix(end + 1);
    return true;
}

// Version codes of DWG files: "AC1015" ... and for the oldest releases
// "AC1.50", "AC2.10", "MC0.0".
bool ReadDwgVersion(std::string_view head, SourceInfo& info) {
    if (head.size() < 6) return false;
    const std::string_view code = head.substr(0, 6);
    if (code.starts_with("MC0.0")) {
        info = {SourceKind::kOldDwg, "MC0.0"};
        return true;
    }
    if (!code.starts_with("AC")) return false;
    if (IsDigit(code[2]) && code[3] == '.') {
        // A code padded with a zero byte loses the padding: "AC1.2" and a zero give five
        // characters, "AC1.50" keeps all six.
        info = {SourceKind::kOldDwg, std::string(code.substr(0, code.find('\0')))};
        return true;
    }
    for (std::size_t i = 2; i < 6; ++i) {
        if (!IsDigit(code[i])) return false;
    }
    // The loop above has proved four digits, so stoi cannot throw. AC1009 gives 1009, below 1012,
    // hence kOldDwg.
    const int number = std::stoi(std::string(code.substr(2)));
    info = {number >= 1012 ? SourceKind::kDwg : SourceKind::kOldDwg, std::string(code)};
    return true;
}

}  // namespace

bool LooksLikeTextDxf(std::string_view head) {
    if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
    std::string_view code;
    std::string_view value;
    while (NextLine(head, code) && NextLine(head, value)) {
        code = Trim(code);
        // The loop condition has already read the comment's text line, so this skips the whole
        // pair.
        if (code == "999") continue;
        return code == "0" && Trim(value) == "SECTION";
    }
    return false;
}

SourceInfo ClassifySource(std::string_view head) {
    SourceInfo info;
    if (head.starts_with(kBinaryDxfSentinel)) {
        info.kind = SourceKind::kBinaryDxf;
    } else if (ReadDwgVersion(head, info)) {
        // info filled in
    } else if (LooksLikeTextDxf(head)) {
        info.kind = SourceKind::kTextDxf;
    }
    return info;
}

bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

std::string OutputNameFor(std::string_view sourceName) {
    const std::size_t dot = sourceName.rfind('.');
    // Only the last dot counts: "plan.v2.DWG" becomes "plan.v2.dxf".
    if (dot != std::string_view::npos) {
        std::string ext(sourceName.substr(dot));
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".dwg") return std::string(sourceName.substr(0, dot)) + ".dxf";
    }
    return std::string(sourceName);
}

}  // namespace selvane::converter
