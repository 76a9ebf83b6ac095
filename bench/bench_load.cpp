// Reading speed and peak memory of LoadDxf on generated drawings.
//
//   bench_load [--sizes 10000,100000,1000000] [--runs N] [--data DIR]
//
// The drawings are generated into DIR (default: bench-data next to this
// program) on the first run and reused afterwards. Each load runs in a child
// process of its own, so that its peak resident memory (VmHWM) is its own. The
// table gives the median wall and CPU (user + system) time of the runs, the
// speeds in MB/s (10^6 bytes) for both, the peak and the bytes the filled
// tables hold. On a shared machine the CPU time is the steadier figure.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/generator/drawing_generator.h"
#include "bench/support/measure.h"
#include "bench/support/newline_reference.h"
#include "dxf/reader.h"

namespace {

namespace bench = selvane::bench;

namespace fs = std::filesystem;
using selvane::DrawingModel;

struct Measure {
    double seconds = 0;
    double cpuSeconds = 0;  // user + system: what the load itself cost
    double peakBytes = 0;
    double tableBytes = 0;
    std::size_t rows = 0;
    bool ok = false;
};

std::size_t StringBytes(const std::string& s) {
    return s.capacity() > 15 ? s.capacity() + 1 : 0;  // beyond the in-place buffer
}

template <class T>
std::size_t Rows(const std::vector<T>& table) {
    return table.capacity() * sizeof(T);
}

// Bytes held by the tables: their rows and what their strings and arrays own.
double TableBytes(const DrawingModel& m, std::size_t& rows) {
    std::size_t bytes = 0;
    auto strings = [&](const auto& table, auto... fields) {
        bytes += Rows(table);
        rows += table.size();
        for (const auto& row : table) ((bytes += StringBytes(row.*fields)), ...);
    };
    using namespace selvane;
    strings(m.LayerTable, &TLayer::Name, &TLayer::ltype);
    strings(m.BlockTable, &TBlockBlk::name, &TBlockBlk::layer, &TBlockBlk::ltype);
    for (const TBlockBlk& b : m.BlockTable) bytes += Rows(b.InsertAry);
    strings(m.BlockLines, &TAcadLineBlk::bname, &TAcadLineBlk::layer, &TAcadLineBlk::ltype);
    strings(m.BlockCircles, &TCircleBlk::bname, &TCircleBlk::layer, &TCircleBlk::ltype);
    strings(m.BlockArcs, &TArcBlk::bname, &TArcBlk::layer, &TArcBlk::ltype);
    strings(m.BlockTexts, &TTextBlk::bname, &TTextBlk::layer, &TTextBlk::str);
    strings(m.ModelLines, &TAcadLineBlk::layer, &TAcadLineBlk::ltype);
    strings(m.ModelCircles, &TCircleBlk::layer, &TCircleBlk::ltype);
    strings(m.ModelArcs, &TArcBlk::layer, &TArcBlk::ltype);
    strings(m.ModelTexts, &TTextBlk::layer, &TTextBlk::str);
    strings(m.ModelInserts, &TInsertBlk::name, &TInsertBlk::layer, &TInsertBlk::ltype);
    strings(m.ModelLwPolylines, &TLwpBlk::layer, &TLwpBlk::ltype);
    bytes += Rows(m.ModelLwVertices);
    rows += m.ModelLwVertices.size();
    return static_cast<double>(bytes);
}

// One load in a child process.
Measure LoadOnce(const std::string& path) {
    return bench::InChildProcess<Measure>([&](Measure& m) {
        DrawingModel model;
        selvane::ReadOutcome read;
        const double cpuStart = bench::CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        selvane::LoadDxf(model, path, nullptr, nullptr, read, selvane::TextEncoding::Utf8());
        m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m.cpuSeconds = bench::CpuSeconds() - cpuStart;
        m.ok = read.ReadToEnd();
        m.tableBytes = TableBytes(model, m.rows);
        m.peakBytes = bench::PeakResidentBytes();
    });
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> sizes = {10000, 100000, 1000000};
    int runs = 5;
    fs::path data = bench::DefaultDataDir();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sizes" && i + 1 < argc) {
            sizes = bench::ParseSizes(argv[++i]);
        } else if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bench_load [--sizes N,N..] [--runs N] [--data DIR]\n");
            return 2;
        }
    }
    fs::create_directories(data);
    std::printf("%9s %8s %8s %8s %8s %8s %9s %9s %8s %6s\n", "entities", "file MB", "wall s",
                "MB/s", "cpu s", "MB/cpu-s", "rows", "tables MB", "peak MB", "peak/t");
    for (const std::size_t n : sizes) {
        const fs::path path = data / ("generated_" + std::to_string(n) + ".dxf");
        if (!fs::exists(path)) {
            selvane::gen::DrawingRecipe recipe;
            recipe.entities = n;
            std::string error;
            if (!selvane::gen::WriteDrawingFile(recipe, path.string(), &error)) {
                std::fprintf(stderr, "bench_load: %s\n", error.c_str());
                return 1;
            }
        }
        const double fileBytes = static_cast<double>(fs::file_size(path));
        std::vector<Measure> measures;
        for (int r = 0; r < runs; ++r) {
            const Measure m = LoadOnce(path.string());
            if (!m.ok) {
                std::fprintf(stderr, "bench_load: reading %s failed\n", path.c_str());
                return 1;
            }
            measures.push_back(m);
        }
        std::sort(measures.begin(), measures.end(),
                  [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; });
        const Measure& median = measures[measures.size() / 2];
        double peak = 0;
        for (const Measure& m : measures) peak = std::max(peak, m.peakBytes);
        std::vector<double> reference;
        for (int r = 0; r < 3; ++r) reference.push_back(bench::NewlineCountSeconds(path.string()));
        std::sort(reference.begin(), reference.end());
        const double cpuMedian =
            bench::Median(measures, [](const Measure& m) { return m.cpuSeconds; });
        std::printf("%9zu %8.1f %8.3f %8.1f %8.3f %8.1f %9zu %9.1f %8.1f %6.2f\n", n,
                    fileBytes / 1e6, median.seconds, fileBytes / 1e6 / median.seconds, cpuMedian,
                    fileBytes / 1e6 / cpuMedian, median.rows, median.tableBytes / 1e6, peak / 1e6,
                    peak / median.tableBytes);
        std::printf("%9s reference (read + count lines): %.3f cpu s, %.1f MB/cpu-s\n", "",
                    reference[1], fileBytes / 1e6 / reference[1]);
    }
    return 0;
}
