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
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "dxf/reader.h"
#include "normalise/normalise.h"

namespace {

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

double CpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024;
    }
    return 0;
}

std::size_t PrimitiveRows(const selvane::DrawingModel& m) {
    return m.ModelLines.size() + m.ModelCircles.size() + m.ModelArcs.size() + m.ModelTexts.size();
}

Measure RunOnce(const std::string& path) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        Measure m;
        {
            selvane::DrawingModel model;
            std::string status;
            double cpu = CpuSeconds();
            auto start = std::chrono::steady_clock::now();
            selvane::LoadDxf(model, path, nullptr, nullptr, status, selvane::TextEncoding::Utf8());
            m.readWall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            m.readCpu = CpuSeconds() - cpu;
            m.ok = status.empty();
            m.inRows = PrimitiveRows(model) + model.ModelLwPolylines.size() +
                       model.ModelInserts.size() + model.ModelEllipses.size();

            cpu = CpuSeconds();
            start = std::chrono::steady_clock::now();
            selvane::NormaliseDrawing(model);
            m.normWall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            m.normCpu = CpuSeconds() - cpu;
            m.outRows = PrimitiveRows(model);
            m.peakBytes = PeakResidentBytes();
        }
        const ssize_t written = ::write(fds[1], &m, sizeof m);
        ::_exit(written == sizeof m ? 0 : 1);
    }
    ::close(fds[1]);
    Measure m;
    if (child < 0 || ::read(fds[0], &m, sizeof m) != sizeof m) m = {};
    ::close(fds[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return m;
}

fs::path DefaultDataDir() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return (ec ? fs::current_path() : self.parent_path()) / "bench-data";
}

std::vector<std::size_t> ParseSizes(const std::string& list) {
    std::vector<std::size_t> sizes;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) sizes.push_back(std::stoull(item));
    return sizes;
}

template <class F>
double Median(std::vector<Measure> measures, F field) {
    std::vector<double> values;
    for (const Measure& m : measures) values.push_back(field(m));
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> sizes = {1000000};
    int runs = 3;
    fs::path data = DefaultDataDir();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sizes" && i + 1 < argc) {
            sizes = ParseSizes(argv[++i]);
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
            selvane::gen::DrawingSpec spec;
            spec.entities = n;
            std::string error;
            if (!selvane::gen::WriteDrawingFile(spec, path.string(), &error)) {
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
        const double readWall = Median(measures, [](const Measure& m) { return m.readWall; });
        const double readCpu = Median(measures, [](const Measure& m) { return m.readCpu; });
        const double normWall = Median(measures, [](const Measure& m) { return m.normWall; });
        const double normCpu = Median(measures, [](const Measure& m) { return m.normCpu; });
        const double peak = Median(measures, [](const Measure& m) { return m.peakBytes; });
        const double e = static_cast<double>(n);
        std::printf("%9zu %9zu %9zu %8.3f %8.3f %10.3f %8.3f %8.3f %10.3f %6.2f %8.1f\n", n,
                    measures[0].inRows, measures[0].outRows, readWall, readCpu, readWall / e * 1e6,
                    normWall, normCpu, normWall / e * 1e6, normWall / readWall, peak / 1e6);
    }
    return 0;
}
