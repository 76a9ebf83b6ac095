// The texts with which the reader reports a file it could not read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dxf/read_outcome.h"

namespace selvane {

inline constexpr char kReportTitle[] = "DxfReport";
inline constexpr char kFileBusyText[] = "DXFファイルは使用中です．";
inline constexpr char kReadFailedText[] = "DXFファイル読み込み失敗．";
inline constexpr char kCutShortText[] = "ファイルが途中で終わっています（ENDSEC がありません）．";
inline constexpr char kNoEndMarkerText[] = "ファイルが途中で終わっています（EOF がありません）．";

// A line longer than this is cut (at a character boundary) and marked with
// "…" in the report: a failing multi-megabyte line must not become a
// multi-megabyte message box.
inline constexpr std::size_t kReportedLineBytes = 256;

// The line as reports show it: cut at kReportedLineBytes (at a character
// boundary) and marked with "…" when longer.
std::string ReportedLine(std::string_view line);

// The file name without its folder.
std::string_view FileNameOnly(std::string_view path);

// Lines are UTF-8 already. pair is the number n of the failing pair, whose
// lines are 2n - 1 and 2n.
// "2n-1:code/2n:value" of a BadPair outcome
std::string PairLinesText(const ReadOutcome& outcome);
// "file\n2n-1 行=code\n2n 行=value"
std::string PairFailureMessage(std::string_view fileName, std::uint64_t pair,
                               std::string_view codeLine, std::string_view valueLine);

// "file\n" and kCutShortText, or kNoEndMarkerText for a file that ends
// between sections
std::string CutShortMessage(std::string_view fileName, const ReadOutcome& outcome);

}  // namespace selvane
