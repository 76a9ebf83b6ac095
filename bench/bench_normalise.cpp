// Cost of the normalisation of a generated drawing, next to its reading.
//
//   bench_normalise [--sizes 1000000] [--runs N] [--data DIR]
//
// Each run reads the drawing with LoadDxf and normalises it with
// NormaliseDrawing in a child process of its own (fresh memory, its own peak),
// timing both. The table gives medians of wall and CPU (user + system) time
// per phase and per entity of the file; on a shared machine the CPU time is
// the steadier figure. Drawings are generated into DIR (default: bench-data
// next to this program, shared with bench_load) on the first run.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/generator/drawing_generator.h"
#include "bench/support/measure.h"
#include "dxf/reader.h"
#include "normalise/normalise.h"

namespace {

namespace bench = selvane::bench;

namespace fs = std::filesystem;

struct Measure {
    double readWall = 0;
    double readCpu = 0;
    double normWall = 0;
    double normCpu = 0;
    double peakBytes = 0;
    std::size_t inRows = 0;   // rows of the tables the passes consume
    std::size_t outRows = 0;  // primitive rows afterwards
    bool ok = false;
};

std::size_t PrimitiveRows(const selvane::DrawingModel& m) {
    return m.ModelLines.size() + m.ModelCircles.size() + m.ModelArcs.size() + m.ModelTexts.size();
}

Measure RunOnce(const std::string& path) {
    return bench::InChildProcess<Measure>([&](Measure& m) {
        selvane::DrawingModel model;
        selvane::ReadOutcome read;
        double cpu = bench::CpuSeconds();
        auto start = std::chrono::steady_clock::now();
        selvane::LoadDxf(model, path, nullptr, nullptr, read, selvane::TextEncoding::Utf8());
        m.readWall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m.readCpu = bench::CpuSeconds() - cpu;
        m.ok = read.ReadToEnd();
        m.inRows = PrimitiveRows(model) + model.ModelLwPolylines.size() +
                   model.ModelInserts.size() + model.ModelEllipses.size();

        cpu = bench::CpuSeconds();
        start = std::chrono::steady_clock::now();
        selvane::NormaliseDrawing(model);
        m.normWall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m.normCpu = bench::CpuSeconds() - cpu;
        m.outRows = PrimitiveRows(model);
        m.peakBytes = bench::PeakResidentBytes();
    });
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> sizes = {1000000};
    int runs = 3;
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
            std::fprintf(stderr,
                         "usage: bench_normalise [--sizes N,N..] [--runs N] [--data DIR]\n");
            return 2;
        }
    }
    fs::create_directories(data);
    std::printf("%9s %9s %9s %8s %8s %10s %8s %8s %10s %6s %8s\n", "entities", "in rows",
                "out rows", "read s", "read cpu", "read us/e", "norm s", "norm cpu", "norm us/e",
                "ratio", "peak MB");
    for (const std::size_t n : sizes) {
        const fs::path path = data / ("generated_" + std::to_string(n) + ".dxf");
        if (!fs::exists(path)) {
            selvane::gen::DrawingRecipe recipe;
            recipe.entities = n;
            std::string error;
            if (!selvane::gen::WriteDrawingFile(recipe, path.string(), &error)) {
                std::fprintf(stderr, "bench_normalise: %s\n", error.c_str());
                return 1;
            }
        }
        std::vector<Measure> measures;
        for (int r = 0; r < runs; ++r) {
            const Measure m = RunOnce(path.string());
            if (!m.ok) {
                std::fprintf(stderr, "bench_normalise: reading %s failed\n", path.c_str());
                return 1;
            }
            measures.push_back(m);
        }
        const double readWall =
            bench::Median(measures, [](const Measure& m) { return m.readWall; });
        const double readCpu = bench::Median(measures, [](const Measure& m) { return m.readCpu; });
        const double normWall =
            bench::Median(measures, [](const Measure& m) { return m.normWall; });
        const double normCpu = bench::Median(measures, [](const Measure& m) { return m.normCpu; });
        const double peak = bench::Median(measures, [](const Measure& m) { return m.peakBytes; });
        const double e = static_cast<double>(n);
        std::printf("%9zu %9zu %9zu %8.3f %8.3f %10.3f %8.3f %8.3f %10.3f %6.2f %8.1f\n", n,
                    measures[0].inRows, measures[0].outRows, readWall, readCpu, readWall / e * 1e6,
                    normWall, normCpu, normWall / e * 1e6, normWall / readWall, peak / 1e6);
    }
    return 0;
}
