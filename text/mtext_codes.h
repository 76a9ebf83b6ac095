// MTEXT content as lines of plain text: paragraph breaks and inline
// formatting codes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace selvane {

int SplitMTextLines(std::string_view content, std::vector<std::string>& lines);
std::string StripMTextCodes(std::string_view line);

}  // namespace selvane
