// What the timing programs share: wall time since a start, CPU time and peak
// memory of this process,
// one measurement in a child process of its own (so that its peak is its
// own), where generated drawings are kept, and the "--sizes" list.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace selvane::bench {

// Wall seconds since start.
inline double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// User + system time of this process, in seconds.
inline double CpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// CPU time of the calling thread, in seconds: on a shared machine the
// steadier figure for a piece of work run in this thread.
inline double ThreadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The most resident memory this process has had (VmHWM), in bytes.
inline double PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024;
    }
    return 0;
}

// Runs body(measure) in a forked child and hands back what it filled in; a
// default Measure when the child could not run or report.
template <class Measure, class Body>
Measure InChildProcess(Body body) {
    static_assert(std::is_trivially_copyable_v<Measure>, "the measure crosses a pipe as bytes");
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        Measure m{};
        body(m);
        const ssize_t written = ::write(fds[1], &m, sizeof m);
        ::_exit(written == sizeof m ? 0 : 1);
    }
    ::close(fds[1]);
    Measure m{};
    if (child < 0 || ::read(fds[0], &m, sizeof m) != sizeof m) m = {};
    ::close(fds[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return m;
}

// "bench-data" beside the running program (the current folder when that
// cannot be found): generated drawings are written there once and reused.
inline std::filesystem::path DefaultDataDir() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::current_path() : self.parent_path()) / "bench-data";
}

// "10000,100000" -> {10000, 100000}; a part that is not a number throws.
inline std::vector<std::size_t> ParseSizes(std::string_view text) {
    std::vector<std::size_t> sizes;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        sizes.push_back(std::stoull(std::string(text.substr(0, comma))));
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return sizes;
}

// The median of one field over the runs (the upper one of an even count).
template <class Measure, class Field>
double Median(const std::vector<Measure>& measures, Field field) {
    std::vector<double> values;
    for (const Measure& m : measures) values.push_back(field(m));
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace selvane::bench
