// Speed of the comparison on generated drawings: a drawing of N entities
// against a revision in which 1% of them moved, vanished, gained a neighbour
// or changed their text.
//
//   bench_compare [--sizes 10000,100000,1000000] [--reference-max 100000]
//                 [--runs N] [--data DIR]
//
// The drawings are generated into DIR (default: bench-data next to this
// program) on the first run and reused afterwards. Both are loaded once; the
// indexed comparison then runs N times (median wall time reported), and for
// sizes up to --reference-max the plain nested scan runs once beside it and
// must give the same marks.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/generated_pair.h"
#include "bench/support/measure.h"
#include "compare/diff_lists.h"
#include "compare/engine.h"
#include "load/load_drawing.h"
#include "tests/support/reference_scan.h"

namespace {

namespace fs = std::filesystem;
using namespace selvane;
using Clock = std::chrono::steady_clock;

std::vector<int> Marks(const DrawingSlot& s) {
    std::vector<int> m;
    for (auto& r : s.Lines) m.push_back(r.checked);
    for (auto& r : s.Circles) m.push_back(r.checked);
    for (auto& r : s.Arcs) m.push_back(r.checked);
    for (auto& r : s.Texts) m.push_back(r.checked);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> sizes = {10000, 100000, 1000000};
    std::size_t referenceMax = 100000;
    int runs = 3;
    fs::path data = bench::DefaultDataDir();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view arg = argv[i];
        if (arg == "--sizes") {
            sizes = bench::ParseSizes(argv[i + 1]);
        } else if (arg == "--reference-max") {
            referenceMax = std::strtoull(argv[i + 1], nullptr, 10);
        } else if (arg == "--runs") {
            runs = std::max(1, std::atoi(argv[i + 1]));
        } else if (arg == "--data") {
            data = argv[i + 1];
        } else {
            std::fprintf(stderr, "bench_compare: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    std::error_code ec;
    fs::create_directories(data, ec);

    // Times in seconds; "wall/cpu" for the comparison and the nested scan.
    std::printf("%10s %9s %9s %8s %8s %9s %9s %15s %17s\n", "entities", "rows1", "rows2", "diffs1",
                "diffs2", "load1", "load2", "compare", "nested scan");
    for (const std::size_t n : sizes) {
        const std::optional<bench::GeneratedPair> pair =
            bench::EnsureGeneratedPair(data, n, "bench_compare");
        if (!pair) return 1;
        const fs::path& a = pair->drawing;
        const fs::path& b = pair->revision;

        CompareSlots slots;
        auto start = Clock::now();
        const LoadResult r1 = LoadDrawing(a.string(), slots.Drawing1);
        const double load1 = bench::Since(start);
        start = Clock::now();
        const LoadResult r2 = LoadDrawing(b.string(), slots.Drawing2);
        const double load2 = bench::Since(start);
        if (r1.status != LoadStatus::Ok || r2.status != LoadStatus::Ok) {
            const bool first = r1.status != LoadStatus::Ok;
            const LoadResult& failed = first ? r1 : r2;
            std::fprintf(stderr, "bench_compare: %s: %s %s\n", (first ? a : b).c_str(),
                         LoadProblemName(failed.problem), failed.message.c_str());
            return 1;
        }

        std::vector<double> times, cpu;
        for (int run = 0; run < runs; ++run) {
            slots.CompareRunning = true;
            start = Clock::now();
            const double cpu0 = bench::ThreadCpuSeconds();
            CompareDrawings(slots, 0.1);
            cpu.push_back(bench::ThreadCpuSeconds() - cpu0);
            times.push_back(bench::Since(start));
        }
        std::sort(times.begin(), times.end());
        std::sort(cpu.begin(), cpu.end());
        BuildDiffLists(slots);

        char reference[48] = "-";
        if (n <= referenceMax) {
            CompareSlots plain = slots;
            plain.CompareRunning = true;
            start = Clock::now();
            const double cpu0 = bench::ThreadCpuSeconds();
            ReferenceMatch(plain, 0.1, nullptr);
            const double referenceCpu = bench::ThreadCpuSeconds() - cpu0;
            std::snprintf(reference, sizeof reference, "%.3f/%.3f", bench::Since(start),
                          referenceCpu);
            if (Marks(plain.Drawing1) != Marks(slots.Drawing1) ||
                Marks(plain.Drawing2) != Marks(slots.Drawing2)) {
                std::fprintf(stderr, "bench_compare: the nested scan disagrees at %zu\n", n);
                return 1;
            }
        }
        char compare[48];
        std::snprintf(compare, sizeof compare, "%.3f/%.3f", times[times.size() / 2],
                      cpu[cpu.size() / 2]);
        std::printf("%10zu %9zu %9zu %8zu %8zu %9.3f %9.3f %15s %17s\n", n,
                    slots.Drawing1.RowCount(), slots.Drawing2.RowCount(),
                    slots.Drawing1Diffs.size(), slots.Drawing2Diffs.size(), load1, load2, compare,
                    reference);
        std::fflush(stdout);
    }
    return 0;
}
