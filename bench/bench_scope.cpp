// What the all-kinds scope costs a load: the same drawing loaded (read,
// normalised, prepared) under the compared scope and under all kinds, the
// median CPU time of each and their ratio.
//
//   bench_scope [--runs N] FILE...
//
// Without files it loads the largest text DXF of the corpus folder named by
// SELVANE_CORPUS_DIR (the environment), if there is one.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/measure.h"
#include "load/load_drawing.h"

namespace {

namespace bench = selvane::bench;
namespace fs = std::filesystem;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double LoadSeconds(const std::string& path, selvane::KindScope kinds, bool& ok) {
    selvane::DrawingModel model;
    selvane::LoadOptions options;
    options.kinds = kinds;
    const double start = bench::CpuSeconds();
    const selvane::LoadResult r = selvane::LoadModel(path, model, options);
    const double seconds = bench::CpuSeconds() - start;
    ok = r.status == selvane::LoadStatus::Ok;
    return seconds;
}

std::string LargestCorpusDrawing() {
    const char* dir = std::getenv("SELVANE_CORPUS_DIR");
    if (dir == nullptr) return {};
    std::error_code ec;
    fs::path best;
    std::uintmax_t bestSize = 0;
    for (const auto& e : fs::directory_iterator(fs::path(dir) / "dxf", ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".dxf") continue;
        if (e.file_size() > bestSize) {
            bestSize = e.file_size();
            best = e.path();
        }
    }
    return best.string();
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 7;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            files.emplace_back(argv[i]);
        }
    }
    if (files.empty()) {
        const std::string largest = LargestCorpusDrawing();
        if (largest.empty()) {
            std::fprintf(stderr, "bench_scope: name a drawing or set SELVANE_CORPUS_DIR\n");
            return 2;
        }
        files.push_back(largest);
    }
    std::printf("%-50s %12s %12s %7s\n", "drawing", "compared s", "all kinds s", "ratio");
    for (const std::string& file : files) {
        std::vector<double> compared, all;
        bool ok = true, loaded = true;
        for (int r = 0; r < runs; ++r) {
            // Alternated, so that a busy spell of a shared machine hits both.
            compared.push_back(LoadSeconds(file, selvane::KindScope::Compared, loaded));
            ok = ok && loaded;
            all.push_back(LoadSeconds(file, selvane::KindScope::All, loaded));
            ok = ok && loaded;
        }
        const double c = Median(compared);
        const double a = Median(all);
        std::printf("%-50s %12.4f %12.4f %7.3f%s\n", fs::path(file).filename().c_str(), c, a,
                    c > 0 ? a / c : 0.0, ok ? "" : "  (load failed)");
    }
    return 0;
}
