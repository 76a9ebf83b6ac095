// How the two lines of a pair are taken: both trimmed of blanks and control
// characters, the code line read as an integer. The reader and the probes
// read pairs by these rules, so both see the same file the same way.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "dxf/number_parse.h"

namespace selvane {

inline constexpr int kNoCode = -999;  // a code line that is not an integer

// Leading and trailing bytes up to the space go (DEL and bytes above it stay).
inline std::string_view TrimPairLine(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20) s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20) s.remove_suffix(1);
    return s;
}

// The group code of a trimmed code line, or kNoCode.
inline int GroupCode(std::string_view line) {
    // Nearly every code line is one to four digits.
    if (!line.empty() && line.size() <= 4) {
        int code = 0;
        bool digits = true;
        for (const char c : line) {
            digits = digits && c >= '0' && c <= '9';
            code = code * 10 + (c - '0');
        }
        if (digits) return code;
    }
    std::int64_t code = 0;
    if (!ParseDxfInteger(line, code)) return kNoCode;
    if (code < std::numeric_limits<int>::min() || code > std::numeric_limits<int>::max()) {
        return kNoCode;
    }
    return static_cast<int>(code);
}

}  // namespace selvane
