/*
 * Builds the UTF-8 texts for a failed read: each quoted line passes through ReportedLine, which
 * bounds its length, and both messages open with the bare file name.
 */
#include "dxf/reader_report.h"

namespace selvane {
std::string ReportedLine(std::string_view line) {
    if (line.size() <= kReportedLineBytes) return std::string(line);
    // line[cut] is the first byte left out. While it is a continuation byte the cut moves back, so
    // a three-byte character starting at byte 255 is dropped whole.
    std::size_t cut = kReportedLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    std::string s(line.substr(0, cut));
    s += "…";
    return s;
}

std::string_view FileNameOnly(std::string_view path) {
    // The result points into path and must not outlive its characters.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string PairLinesText(const ReadOutcome& outcome) {
    return std::to_string(outcome.CodeLineNumber()) + ":" + ReportedLine(outcome.codeLine) + "/" +
           std::to_string(outcome.ValueLineNumber()) + ":" + ReportedLine(outcome.valueLine);
}

std::string PairFailureMessage(std::string_view fileName, std::uint64_t pair,
                               std::string_view codeLine, std::string_view valueLine) {
    std::string text(FileNameOnly(fileName));
    text += "\n" + std::to_string(2 * pair - 1) + " 行=" + ReportedLine(codeLine);
    text += "\n" + std::to_string(2 * pair) + " 行=" + ReportedLine(valueLine);
    return text;
}

std::string CutShortMessage(std::string_view fileName, const ReadOutcome& outcome) {
    std::string text(FileNameOnly(fileName));
    text += "\n";
    text += outcome.betweenSections ? kNoEndMarkerText : kCutShortText;
    return text;
}

}  // namespace selvane
