// Layer resolution over drawing-sized tables: ResolvePens on a million lines,
// and the reader's per-entity LayerColor with and without the memo. The
// "PerRowScan" cases are the plain per-row lookups, kept as the reference.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "model/layers.h"

namespace selvane {
namespace {

// Fills a layer table and a million rows with made-up names, then times how long it takes to find
// each row's layer by name. Tables and rows are built before the timed loop, so only the lookups
// count. Each fast case has a plain counterpart on identical input, and all of them run with 10
// and with 200 layers, which shows how the cost grows with the table.
constexpr int kRows = 1'000'000;
constexpr int kRun = 20;  // entities in a row on the same layer

std::vector<TLayer> MakeLayers(int count) {
    std::vector<TLayer> layers(static_cast<std::size_t>(count));
    const char* types[] = {"CONTINUOUS", "HIDDEN", "CENTER", "PHANTOM"};
    for (int i = 0; i < count; ++i) {
        layers[static_cast<std::size_t>(i)].Name = "LAYER-NAME-" + std::to_string(i);
        // Colours stay within 1 to 250 and start again at 1 from layer 250, so the cast to int16
        // cannot overflow.
        layers[static_cast<std::size_t>(i)].color = static_cast<int16>(1 + i % 250);
        layers[static_cast<std::size_t>(i)].ltype = types[i % 4];
    }
    return layers;
}

std::vector<std::string> RowLayers(int layerCount) {
    std::vector<std::string> names(kRows);
    for (int i = 0; i < kRows; ++i) {
        // The integer division holds the name for kRun rows, then the multiplier jumps elsewhere
        // in the table. With 200 layers, rows 0 to 19 get layer 0, rows 20 to 39 layer 119 and
        // rows 40 to 59 layer 38. The largest product, 49999 * 7919, still fits a 32-bit int.
        names[static_cast<std::size_t>(i)] =
            "LAYER-NAME-" + std::to_string((i / kRun * 7919) % layerCount);
    }
    return names;
}

DrawingModel MakeModel(int layerCount) {
    DrawingModel model;
    model.LayerTable = MakeLayers(layerCount);
    const std::vector<std::string> names = RowLayers(layerCount);
    model.ModelLines.resize(kRows);
    for (int i = 0; i < kRows; ++i) {
        TAcadLineBlk& row = model.ModelLines[static_cast<std::size_t>(i)];
        row.layer = names[static_cast<std::size_t>(i)];
        row.ltype = "BYLAYER";
        row.color = 256;
    }
    return model;
}

void BM_ResolvePens(benchmark::State& state) {
    DrawingModel model = MakeModel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The same model is resolved again in every iteration, so later passes write over the
        // results of earlier ones.
        ResolvePens(model);
        benchmark::DoNotOptimize(model.ModelLines.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ResolvePens)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_ResolvePensPerRowScan(benchmark::State& state) {
    DrawingModel model = MakeModel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (TAcadLineBlk& row : model.ModelLines) {
            row.PenColor = AciToColor(row.color);
            // The layer name is passed to two separate lookups for each row, here and for
            // layindex.
            row.PenStyle = EntityPenStyle(model.LayerTable, row.ltype, row.layer);
            row.layindex = static_cast<int16>(LayerIndex(model.LayerTable, row.layer));
        }
        benchmark::DoNotOptimize(model.ModelLines.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ResolvePensPerRowScan)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_LayerColorMemo(benchmark::State& state) {
    const int layerCount = static_cast<int>(state.range(0));
    std::vector<TLayer> layers = MakeLayers(layerCount);
    const std::vector<std::string> names = RowLayers(layerCount);
    for (auto _ : state) {
        // Created inside the loop so that every iteration starts with an empty memo and pays for
        // its own first lookups.
        LayerLookupMemo memo;
        long sum = 0;
        for (const std::string& name : names) sum += LayerColor(layers, name, memo);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LayerColorMemo)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_LayerColorPerRowScan(benchmark::State& state) {
    const int layerCount = static_cast<int>(state.range(0));
    std::vector<TLayer> layers = MakeLayers(layerCount);
    const std::vector<std::string> names = RowLayers(layerCount);
    for (auto _ : state) {
        long sum = 0;
        for (const std::string& name : names) sum += LayerColor(layers, name);
        // Using the sum keeps the compiler from dropping the lookups as dead code.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LayerColorPerRowScan)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace selvane

BENCHMARK_MAIN();
