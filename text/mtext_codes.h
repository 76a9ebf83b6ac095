// MTEXT content as lines of plain text: paragraph breaks and inline
// formatting codes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace selvane {

int SplitMTextLines(std::string_view content, std::vector<std::string>& lines);
std::string StripMTextCodes(std::string_view line);

// The content as a person reads it: its lines as SplitMTextLines cuts them,
// each without its codes, joined by `lineBreak`.
std::string MTextPlainText(std::string_view content, std::string_view lineBreak);

}  // namespace selvane
