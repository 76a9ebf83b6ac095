#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace selvane {

// Replaces every occurrence of `from` (non-empty), left to right, without
// looking again at replaced text. Starts at `start`.
inline bool ReplaceAll(std::string& s, std::string_view from, std::string_view to,
                       std::size_t start = 0) {
    std::size_t pos = s.find(from, start);
    if (pos == std::string::npos) return false;
    std::string out;
    out.reserve(s.size());
    out.append(s, 0, pos);
    std::size_t done = pos;
    while (pos != std::string::npos) {
        out.append(s, done, pos - done);
        out.append(to);
        done = pos + from.size();
        pos = s.find(from, done);
    }
    out.append(s, done, std::string::npos);
    s.swap(out);
    return true;
}

}  // namespace selvane
