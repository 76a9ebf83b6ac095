// Speed of classifying the differences (moved, changed, removed, added) on a
// synthetic drawing of small parts and a revision in which most parts moved,
// each by its own displacement, some vanished, some are new and some had
// their label edited. The parts repeat a few sizes, so many differences
// share a shape and the hashing meets crowded buckets.
//
//   bench_classes [--parts N] [--runs N]
//
// The comparison and the lists are made once; the classification then runs
// N times and the median wall time and the thread CPU time are reported.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/measure.h"
#include "compare/diff_classes.h"
#include "compare/diff_lists.h"
#include "compare/engine.h"

namespace {

using namespace selvane;
using Clock = std::chrono::steady_clock;

// A plate: its outline (four lines), two holes, a rounded corner and a label.
void AddPart(DrawingSlot& s, long double x, long double y, int size, const std::string& label) {
    const long double w = 20 + 10 * (size % 3), h = 15 + 5 * (size % 2);
    auto line = [&](long double x1, long double y1, long double x2, long double y2) {
        TAcadLineBlk r;
        r.st = {x + x1, y + y1, 0};
        r.ed = {x + x2, y + y2, 0};
        s.Lines.push_back(r);
    };
    line(0, 0, w, 0);
    line(w, 0, w, h);
    line(w, h, 0, h);
    line(0, h, 0, 0);
    for (long double cx : {w / 4, 3 * w / 4}) {
        TCircleBlk c;
        c.center = {x + cx, y + h / 2, 0};
        c.hankei = 2;
        s.Circles.push_back(c);
    }
    TArcBlk a;
    a.center = {x + w, y + h, 0};
    a.hankei = 3;
    a.st = 180;
    a.ed = 270;
    s.Arcs.push_back(a);
    TTextBlk t;
    t.pt10 = {x + 1, y + h + 1, 0};
    t.code40 = 2.5;
    t.str = label;
    s.Texts.push_back(t);
}

}  // namespace

int main(int argc, char** argv) {
    int parts = 2700, runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        if (name == "--parts")
            parts = std::atoi(argv[i + 1]);
        else if (name == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    CompareSlots slots;
    std::mt19937 random(14);
    const int perRow = 60;
    for (int p = 0; p < parts; ++p) {
        const long double x = 100.0L * (p % perRow), y = 100.0L * (p / perRow);
        const std::string label = "P" + std::to_string(p);
        AddPart(slots.Drawing1, x, y, p, label);
        const int fate = static_cast<int>(random() % 20);
        if (fate < 12) {  // moved, by its own displacement
            const long double dx = static_cast<long double>(random() % 4000) / 100 - 20;
            const long double dy = static_cast<long double>(random() % 4000) / 100 - 20;
            AddPart(slots.Drawing2, x + dx, y + dy, p, label);
        } else if (fate < 14) {  // label edited
            AddPart(slots.Drawing2, x, y, p, label + "-B");
        } else if (fate < 16) {  // removed; another part added elsewhere
            AddPart(slots.Drawing2, x + 50, y + 50, p + 1, "N" + std::to_string(p));
        } else {
            AddPart(slots.Drawing2, x, y, p, label);
        }
    }
    slots.CompareRunning = true;
    CompareDrawings(slots, 0.1);
    slots.CompareRunning = false;
    BuildDiffLists(slots);
    const std::size_t differences = slots.Drawing1Diffs.size() + slots.Drawing2Diffs.size();

    std::vector<double> wall;
    double cpu = 0;
    DiffClasses classes;
    for (int r = 0; r < runs; ++r) {
        const double cpu0 = bench::ThreadCpuSeconds();
        const auto start = Clock::now();
        classes = ClassifyDiffs(slots);
        wall.push_back(bench::Since(start));
        cpu += bench::ThreadCpuSeconds() - cpu0;
    }
    std::sort(wall.begin(), wall.end());
    const ClassCounts c1 = CountClasses(classes.drawing1), c2 = CountClasses(classes.drawing2);
    std::printf("differences %zu (drawing 1 %zu, drawing 2 %zu)\n", differences,
                slots.Drawing1Diffs.size(), slots.Drawing2Diffs.size());
    std::printf("classes: moved %zu changed %zu removed %zu added %zu\n", c1.count[0], c1.count[1],
                c1.count[2], c2.count[3]);
    std::printf("classify: median %.3f s wall, %.3f s cpu per run (%d runs)\n",
                wall[wall.size() / 2], cpu / runs, runs);
    return 0;
}
