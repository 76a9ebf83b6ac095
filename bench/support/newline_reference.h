// The floor for any reader on this machine right now: 1 MiB reads into one
// buffer and a memchr count of the lines. The machines are shared and noisy,
// so loads are best judged against this figure from the same run.
#pragma once

#include <cstddef>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/measure.h"

namespace selvane::bench {

// CPU seconds of one pass over the file (0 when it has no line at all).
inline double NewlineCountSeconds(const std::string& path) {
    std::vector<char> buffer(std::size_t{1} << 20);
    std::ifstream in(path, std::ios::binary);
    const double start = CpuSeconds();
    std::size_t lines = 0;
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        const char* p = buffer.data();
        const char* end = p + in.gcount();
        while ((p = static_cast<const char*>(
                    std::memchr(p, '\n', static_cast<std::size_t>(end - p))))) {
            ++lines;
            ++p;
        }
    }
    const double seconds = CpuSeconds() - start;
    return lines > 0 ? seconds : 0;
}

}  // namespace selvane::bench
