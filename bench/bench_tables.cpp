// The big-drawing figures side by side, measured in one run: a generated
// drawing of N entities and its 1 % revision (as bench_compare makes them).
//
//   bench_tables [--entities 1000000] [--runs N] [--data DIR]
//   bench_tables --pair DRAWING1 DRAWING2 [--runs N]   (two drawings of your own)
//
// Each measurement runs in a child process of its own, so that its peak
// resident memory (VmHWM) is its own:
//   - the newline-count reference, the reader alone (LoadDxf), the whole load
//     (LoadDrawing: read, normalise, slot) and dxflib's DL_Dxf::in with an
//     empty creation adapter (when dxflib was found at build time), each the
//     median of the runs; rates in MB (10^6 bytes) per CPU second, the
//     steadier figure on a shared machine, with the wall rate beside it;
//   - the two-drawing job (both loads and the comparison in one child): its
//     peak against the two files' size and the comparison's time; then, when
//     the Qt part is built, the full and the thinned redraw of drawing 2 into
//     the Qt image canvas (the best of the runs).
// Then the goal's ratios with PASS or MISS, judged on CPU time (on a quiet
// machine it equals the wall time; on a busy one only it is steady), and the
// load average (/proc/loadavg) at the start and the end, which says how quiet
// the machine was.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/generated_pair.h"
#include "bench/support/measure.h"
#include "bench/support/newline_reference.h"
#include "bench/support/redraw.h"
#include "compare/diff_lists.h"
#include "compare/engine.h"
#include "dxf/reader.h"
#include "load/load_drawing.h"

#ifdef SELVANE_BENCH_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif

#ifdef SELVANE_BENCH_QT
#include <QGuiApplication>
#include <QImage>

#include "app/qtcanvas/qt_canvas.h"
#endif

namespace {

namespace fs = std::filesystem;
using namespace selvane;
using Clock = std::chrono::steady_clock;

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c + " (1, 5, 15 min)";
}

// One timed pass over the file.
struct Pass {
    double wall = 0;
    double cpu = 0;
    double peakBytes = 0;
    bool ok = false;
};

template <class Body>
Pass TimedInChild(Body body) {
    return bench::InChildProcess<Pass>([&](Pass& p) {
        const double cpu0 = bench::CpuSeconds();
        const auto start = Clock::now();
        p.ok = body();
        p.wall = bench::Since(start);
        p.cpu = bench::CpuSeconds() - cpu0;
        p.peakBytes = bench::PeakResidentBytes();
    });
}

// The median CPU and wall times of `runs` passes; not ok when any failed.
template <class Body>
Pass Median(int runs, Body body) {
    std::vector<Pass> passes;
    for (int r = 0; r < runs; ++r) {
        passes.push_back(TimedInChild(body));
        if (!passes.back().ok) return {};
    }
    Pass m;
    m.cpu = bench::Median(passes, [](const Pass& p) { return p.cpu; });
    m.wall = bench::Median(passes, [](const Pass& p) { return p.wall; });
    m.peakBytes = bench::Median(passes, [](const Pass& p) { return p.peakBytes; });
    m.ok = true;
    return m;
}

bool ReadOnly(const std::string& path) {
    DrawingModel model;
    ReadOutcome read;
    LoadDxf(model, path, nullptr, nullptr, read, TextEncoding::Utf8());
    return read.ReadToEnd();
}

bool WholeLoad(const std::string& path) {
    DrawingSlot slot;
    const LoadResult r = LoadDrawing(path, slot);
    return r.status == LoadStatus::Ok && !r.partial();
}

#ifdef SELVANE_BENCH_DXFLIB
// Nothing overridden: the parse alone.
class EmptyAdapter : public DL_CreationAdapter {};

bool DxflibParse(const std::string& path) {
    EmptyAdapter adapter;
    DL_Dxf dxf;
    return dxf.in(path, &adapter);
}
#endif

struct Job {
    double peakBytes = 0;
    double loadWall = 0;
    double compareWall = 0;
    double compareCpu = 0;
    double fullRedraw = -1;  // seconds; negative: not drawn
    double thinnedRedraw = -1;
    bool ok = false;
};

#ifdef SELVANE_BENCH_QT
// The best CPU time of `runs` redraws into the Qt image canvas.
double QtRedraw(const CompareSlots& slots, const bench::Redraw& r, int runs) {
    QImage image(bench::kRedrawWidth, bench::kRedrawHeight, QImage::Format_RGB32);
    double best = 0;
    for (int i = 0; i < runs; ++i) {
        const double start = bench::CpuSeconds();
        QtCanvas canvas(image);
        bench::DrawRedraw(canvas, slots, 2, r);
        canvas.Flush();
        const double s = bench::CpuSeconds() - start;
        best = i == 0 ? s : std::min(best, s);
    }
    return best;
}
#endif

// Both loads and the comparison as the command-line tool runs them; the peak
// is taken before any redraw.
Job TwoDrawingJob(const std::string& a, const std::string& b, int runs) {
    return bench::InChildProcess<Job>([&](Job& job) {
        CompareSlots slots;
        const auto start = Clock::now();
        const LoadResult r1 = LoadDrawing(a, slots.Drawing1);
        const LoadResult r2 = LoadDrawing(b, slots.Drawing2);
        job.loadWall = bench::Since(start);
        if (r1.status != LoadStatus::Ok || r2.status != LoadStatus::Ok) return;
        slots.CompareRunning = true;
        const double cpu0 = bench::CpuSeconds();
        const auto compareStart = Clock::now();
        CompareDrawings(slots, 0.1);
        slots.CompareRunning = false;
        BuildDiffLists(slots);
        job.compareWall = bench::Since(compareStart);
        job.compareCpu = bench::CpuSeconds() - cpu0;
        job.peakBytes = bench::PeakResidentBytes();
        job.ok = true;
#ifdef SELVANE_BENCH_QT
        if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        int argc = 1;
        char name[] = "bench_tables";
        char* argv[] = {name, nullptr};
        QGuiApplication app(argc, argv);
        job.fullRedraw = QtRedraw(slots, bench::kFullRedraw, runs);
        job.thinnedRedraw = QtRedraw(slots, bench::kThinnedRedraw, runs);
#else
        (void)runs;
#endif
    });
}

void PrintRate(const char* what, const Pass& p, double mb) {
    std::printf("  %-30s %8.3f %8.1f %8.3f %9.1f %9.1f\n", what, p.wall, mb / p.wall, p.cpu,
                mb / p.cpu, p.peakBytes / 1e6);
}

void Goal(const char* what, double value, const char* unit, bool pass) {
    std::printf("  %-40s %9.2f %-5s %s\n", what, value, unit, pass ? "PASS" : "MISS");
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t entities = 1000000;
    int runs = 3;
    fs::path data = bench::DefaultDataDir();
    std::optional<bench::GeneratedPair> given;  // --pair: two drawings of the user's
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--entities" && i + 1 < argc) {
            entities = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (arg == "--pair" && i + 2 < argc) {
            given = bench::GeneratedPair{argv[i + 1], argv[i + 2]};
            i += 2;
        } else {
            std::fprintf(stderr,
                         "usage: bench_tables [--entities N] [--runs N] [--data DIR] "
                         "[--pair DRAWING1 DRAWING2]\n");
            return 2;
        }
    }
    std::error_code ec;
    std::optional<bench::GeneratedPair> pair = given;
    if (!pair) {
        fs::create_directories(data, ec);
        pair = bench::EnsureGeneratedPair(data, entities, "bench_tables");
        if (!pair) return 1;
    } else if (!fs::is_regular_file(pair->drawing, ec) ||
               !fs::is_regular_file(pair->revision, ec)) {
        std::fprintf(stderr, "bench_tables: %s or %s is not a file\n", pair->drawing.c_str(),
                     pair->revision.c_str());
        return 1;
    }
    const fs::path& a = pair->drawing;
    const fs::path& b = pair->revision;

    const std::string startLoad = LoadAverage();
    std::printf("load average at start: %s\n", startLoad.c_str());
    const double mbA = static_cast<double>(fs::file_size(a)) / 1e6;
    const double mbB = static_cast<double>(fs::file_size(b)) / 1e6;
    if (given) {
        std::printf("drawing: %s, %.1f MB; second drawing %s, %.1f MB; median of %d runs\n",
                    a.filename().c_str(), mbA, b.filename().c_str(), mbB, runs);
    } else {
        std::printf("drawing: %zu entities, %.1f MB; revision %.1f MB; median of %d runs\n",
                    entities, mbA, mbB, runs);
    }
    std::printf("  %-30s %8s %8s %8s %9s %9s\n", "", "wall s", "MB/s", "cpu s", "MB/cpu-s",
                "peak MB");

    std::vector<double> newline;
    for (int r = 0; r < runs; ++r) newline.push_back(bench::NewlineCountSeconds(a.string()));
    std::sort(newline.begin(), newline.end());
    const double newlineRate = mbA / newline[newline.size() / 2];
    std::printf("  %-30s %8s %8s %8.3f %9.1f\n", "newline-count reference", "", "",
                newline[newline.size() / 2], newlineRate);

    const Pass reader = Median(runs, [&] { return ReadOnly(a.string()); });
    const Pass load = Median(runs, [&] { return WholeLoad(a.string()); });
    if (!reader.ok || !load.ok) {
        std::fprintf(stderr, "bench_tables: loading %s failed\n", a.c_str());
        return 1;
    }
    PrintRate("reader (LoadDxf)", reader, mbA);
    PrintRate("whole load (LoadDrawing)", load, mbA);
    double dxflibRate = 0;
#ifdef SELVANE_BENCH_DXFLIB
    const Pass dxflib = Median(runs, [&] { return DxflibParse(a.string()); });
    if (dxflib.ok) {
        PrintRate("dxflib (DL_Dxf::in)", dxflib, mbA);
        dxflibRate = mbA / dxflib.cpu;
    } else {
        std::printf("  dxflib: could not parse the file\n");
    }
#else
    std::printf("  dxflib: not present\n");
#endif

    const Job job = TwoDrawingJob(a.string(), b.string(), runs);
    if (!job.ok) {
        std::fprintf(stderr, "bench_tables: the two-drawing job failed\n");
        return 1;
    }
    const double files = mbA + mbB;
    std::printf(
        "two-drawing job: loads %.3f s wall, comparison %.3f s wall (%.3f cpu s), "
        "peak %.1f MB for %.1f MB of files\n",
        job.loadWall, job.compareWall, job.compareCpu, job.peakBytes / 1e6, files);
    if (job.fullRedraw >= 0) {
        std::printf(
            "redraws of drawing 2 (Qt image canvas, best of %d): full %.3f s, "
            "thinned %.3f s\n",
            runs, job.fullRedraw, job.thinnedRedraw);
    } else {
        std::printf("redraws: the Qt part is not built\n");
    }

    const double readerRate = mbA / reader.cpu;
    const double loadRate = mbA / load.cpu;
    std::printf("goal:\n");
    Goal("peak of the job / the two files (<= 2.5)", job.peakBytes / 1e6 / files, "x",
         job.peakBytes / 1e6 <= 2.5 * files);
    if (dxflibRate > 0) {
        Goal("whole load / dxflib (>= 8)", loadRate / dxflibRate, "x", loadRate >= 8 * dxflibRate);
    } else {
        std::printf("  %-40s %9s %-5s %s\n", "whole load / dxflib (>= 8)", "-", "", "no dxflib");
    }
    Goal("reader (>= 400 MB/s)", readerRate, "MB/s", readerRate >= 400);
    Goal("newline reference / reader (<= 3)", newlineRate / readerRate, "x",
         newlineRate <= 3 * readerRate);
    Goal("comparison, cpu (< 1 s)", job.compareCpu, "s", job.compareCpu < 1);
    if (job.fullRedraw >= 0) {
        Goal("full redraw, cpu (< 0.5 s)", job.fullRedraw, "s", job.fullRedraw < 0.5);
        Goal("thinned redraw, cpu (< 0.1 s)", job.thinnedRedraw, "s", job.thinnedRedraw < 0.1);
    }
    std::printf("load average at end: %s\n", LoadAverage().c_str());
    return 0;
}
