// Redrawing a view of the generated 1M-entity drawing (DrawCompared) into a
// 1920 x 1080 image, as the window does it:
//   FullRedraw       after the comparison: every row, no culling
//   CulledRedraw     after a zoom or pan that still shows everything: every row tested
//   ThinnedRedraw    live pan: culling, every fifth line, circle and arc, no text
//   ZoomedRedraw     8 x zoomed in: most rows culled
// each into the Qt image canvas (when the Qt part is built) and into a canvas
// that draws nothing (the renderer's own share).
//
//   bench_render [--entities N] [--data DIR] [benchmark flags]
//
// The drawing is generated into DIR (default: bench-data next to this
// program) on first use and loaded with the headless loader; 99 % of its rows
// are marked matched, as after comparing two close revisions.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/generator/drawing_generator.h"
#include "bench/support/measure.h"
#include "bench/support/redraw.h"
#include "load/load_drawing.h"
#include "render/renderer.h"
#include "tests/support/null_canvas.h"

#ifdef SELVANE_BENCH_QT
#include <QGuiApplication>
#include <QImage>

#include "app/qtcanvas/qt_canvas.h"
#endif

namespace {

namespace fs = std::filesystem;
using namespace selvane;

std::size_t g_entities = 1000000;
fs::path g_data;

const CompareSlots& Slots() {
    static CompareSlots* slots = [] {
        fs::create_directories(g_data);
        const fs::path path = g_data / ("generated_" + std::to_string(g_entities) + ".dxf");
        if (!fs::exists(path)) {
            gen::DrawingRecipe recipe;
            recipe.entities = g_entities;
            std::string error;
            std::fprintf(stderr, "generating %s\n", path.c_str());
            if (!gen::WriteDrawingFile(recipe, path.string(), &error)) {
                std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), error.c_str());
                std::exit(2);
            }
        }
        auto* s = new CompareSlots;
        const LoadResult r = LoadDrawing(path.string(), s->Drawing2);
        if (r.status != LoadStatus::Ok) {
            std::fprintf(stderr, "cannot load %s: %s %s\n", path.c_str(),
                         LoadProblemName(r.problem), r.message.c_str());
            std::exit(2);
        }
        std::size_t i = 0;
        auto mark = [&i](auto& table) {
            for (auto& row : table) row.checked = (i++ % 100) != 0;
        };
        mark(s->Drawing2.Lines);
        mark(s->Drawing2.Circles);
        mark(s->Drawing2.Arcs);
        mark(s->Drawing2.Texts);
        std::fprintf(stderr, "%zu lines, %zu circles, %zu arcs, %zu texts\n",
                     s->Drawing2.Lines.size(), s->Drawing2.Circles.size(), s->Drawing2.Arcs.size(),
                     s->Drawing2.Texts.size());
        return s;
    }();
    return *slots;
}

void Draw(Canvas& canvas, const bench::Redraw& r) {
    bench::DrawRedraw(canvas, Slots(), 2, r);
}

void BM_Renderer(benchmark::State& state, bench::Redraw r) {
    Slots();
    for (auto _ : state) {
        NullCanvas canvas;
        Draw(canvas, r);
        benchmark::DoNotOptimize(canvas.calls);
        state.counters["calls"] = static_cast<double>(canvas.calls);
    }
}

BENCHMARK_CAPTURE(BM_Renderer, FullRedraw, bench::kFullRedraw)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Renderer, CulledRedraw, bench::kCulledRedraw)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Renderer, ThinnedRedraw, bench::kThinnedRedraw)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Renderer, ZoomedRedraw, bench::kZoomedRedraw)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef SELVANE_BENCH_QT
void BM_QtImage(benchmark::State& state, bench::Redraw r) {
    Slots();
    QImage image(bench::kRedrawWidth, bench::kRedrawHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QtCanvas canvas(image);
        Draw(canvas, r);
        canvas.Flush();
    }
    // The last picture, to look at.
    const fs::path out = g_data / (std::string("render_") + r.name + ".png");
    image.save(QString::fromStdString(out.string()));
}

BENCHMARK_CAPTURE(BM_QtImage, FullRedraw, bench::kFullRedraw)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_QtImage, CulledRedraw, bench::kCulledRedraw)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_QtImage, ThinnedRedraw, bench::kThinnedRedraw)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_QtImage, ZoomedRedraw, bench::kZoomedRedraw)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

}  // namespace

int main(int argc, char** argv) {
    g_data = bench::DefaultDataDir();
    // Our own flags first; the rest is Google Benchmark's.
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--entities" && i + 1 < argc) {
            g_entities = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--data" && i + 1 < argc) {
            g_data = argv[++i];
        } else {
            rest.push_back(argv[i]);
        }
    }
    int restCount = static_cast<int>(rest.size());
#ifdef SELVANE_BENCH_QT
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(restCount, rest.data());
#endif
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
