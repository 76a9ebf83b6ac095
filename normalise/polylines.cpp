#include "normalise/polylines.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/geometry.h"
#include "model/common_attributes.h"
#include "normalise/curves.h"
#include "normalise/growth.h"

namespace selvane {
namespace {

constexpr int16 kClosed = 1;
constexpr int16 kPolygonMesh = 16;
constexpr int16 kPolyfaceMesh = 64;

// Finds the vertex run of each polyline. Runs follow their polylines in
// table order, so a run normally starts right at the scan position; for
// anything else (a polyline without vertices, runs out of order) an index
// built on first need replaces the walk to the end of the table, which
// would make many vertex-less polylines quadratic.
class VertexRuns {
  public:
    explicit VertexRuns(const std::vector<TLwpVer>& vertices) : v_(vertices) {}

    // The run [begin, end) of the first vertex at or after the scan position
    // whose ihand is key; empty when none. The scan position moves to the
    // first vertex after the run, and stays put when nothing matched or the
    // run ends the table.
    std::pair<std::size_t, std::size_t> Collect(int32 key) {
        std::size_t first = scan_;
        if (first >= v_.size() || v_[first].ihand != key) {
            first = FindFrom(key, scan_);
            if (first == v_.size()) return {0, 0};
        }
        std::size_t end = first + 1;
        while (end < v_.size() && v_[end].ihand == key) ++end;
        if (end < v_.size()) scan_ = end;
        return {first, end};
    }

  private:
    std::size_t FindFrom(int32 key, std::size_t from) {
        if (order_.empty()) {
            order_.resize(v_.size());
            for (std::size_t i = 0; i < v_.size(); ++i) order_[i] = static_cast<std::uint32_t>(i);
            std::stable_sort(
                order_.begin(), order_.end(),
                [this](std::uint32_t a, std::uint32_t b) { return v_[a].ihand < v_[b].ihand; });
        }
        auto it =
            std::lower_bound(order_.begin(), order_.end(), std::pair{key, from},
                             [this](std::uint32_t row, const std::pair<int32, std::size_t>& k) {
                                 const int32 h = v_[row].ihand;
                                 return h < k.first || (h == k.first && row < k.second);
                             });
        if (it == order_.end() || v_[*it].ihand != key) return v_.size();
        return *it;
    }

    const std::vector<TLwpVer>& v_;
    std::size_t scan_ = 0;
    std::vector<std::uint32_t> order_;
};

// What an Exploder does with the segments.
enum class Mode {
    Append,  // appends the lines and arcs
    Count,   // only counts them (a dry run that tells how far to grow the tables)
    Bound,   // counts without working out bulges: every bulge segment counts
             // as a possible line and a possible arc
};

// Turns polylines into lines and arcs, or counts them.
class Exploder {
  public:
    Exploder(bool model, Mode mode, std::vector<TAcadLineBlk>& lines, std::vector<TArcBlk>& arcs)
        : model_(model),
          // Block rows take their extrusion from the reference that places
          // them.
          extrusion_(model ? Extrusion::Copied : Extrusion::Left),
          mode_(mode),
          lines_(lines),
          arcs_(arcs) {}

    std::size_t lineCount = 0;
    std::size_t arcCount = 0;
    // When counting with a chain step: the lines TessellateArcs will make of
    // the arcs of extruded polylines.
    double chainStep = 0;
    std::size_t chainLines = 0;

    void Polyline(const TLwpBlk& pl, const TLwpVer* run, std::size_t count) {
        if (pl.code70 & (kPolygonMesh | kPolyfaceMesh)) {
            if (model_ && (pl.code70 & kPolygonMesh)) Mesh(pl, run, count);
            return;
        }
        // A closed polyline gets its first vertex again at the end, so the
        // closing segment takes the last vertex's bulge.
        const std::size_t n = count + ((pl.code70 & kClosed) && count > 0 ? 1 : 0);
        for (std::size_t k = 0; k + 1 < n; ++k) {
            const TLwpVer& a = run[k];
            const TLwpVer& b = run[k + 1 < count ? k + 1 : 0];
            if (a.code42 == 0) {
                Line(pl, a.code10, b.code10);
            } else {
                Bulge(pl, a, b);
            }
        }
    }

  private:
    void Bulge(const TLwpBlk& pl, const TLwpVer& a, const TLwpVer& b) {
        if (mode_ == Mode::Bound) {
            ++arcCount;
            if (model_) ++lineCount;
            return;
        }
        TAcadPoint center;
        double radius = 0;
        double start = 0;
        double end = 0;
        BulgeToArc(a.code10, b.code10, center, a.code42, radius, start, end);
        const double st = static_cast<double>(start * kRadToDeg);
        const double ed = static_cast<double>(end * kRadToDeg);
        if (model_) {
            // Very flat arcs are drawn and compared as their chord.
            double e = ed;
            if (st > e) e = e + 360;
            if (std::fabs(e - st) <= 1) {
                if (mode_ != Mode::Append) {
                    ++lineCount;
                } else {
                    Line(pl, PolarPoint(center, start, radius), PolarPoint(center, end, radius));
                }
                return;
            }
        }
        if (mode_ != Mode::Append) {
            ++arcCount;
            if (chainStep > 0 && !HasDefaultExtrusion(pl.code210)) {
                chainLines += ArcChainLines(st, ed, chainStep);
            }
            return;
        }
        TArcBlk& arc = arcs_.emplace_back();
        CopyCommonAttributes(pl, arc, extrusion_);
        arc.center = center;
        arc.hankei = radius;
        arc.st = st;
        arc.ed = ed;
    }

    // Column lines of an M x N polygon mesh (vertex (m, c) at m*N + c); the
    // rows are not drawn.
    void Mesh(const TLwpBlk& pl, const TLwpVer* run, std::size_t count) {
        const long m = pl.code71;
        const long n = pl.code72;
        for (long c = 0; c < n && static_cast<std::size_t>(c) < count; ++c) {
            const TAcadPoint* current = &run[c].code10;
            for (long row = 1; row < m; ++row) {
                const std::size_t index = static_cast<std::size_t>(row * n + c);
                // Later rows lie further on: a mesh claiming 32767 rows of
                // a few vertices must not walk them all.
                if (index >= count) break;
                Line(pl, *current, run[index].code10);
                current = &run[index].code10;
            }
            if (pl.code70 & kClosed) Line(pl, *current, run[c].code10);
        }
    }

    void Line(const TLwpBlk& pl, const TAcadPoint& st, const TAcadPoint& ed) {
        if (mode_ != Mode::Append) {
            ++lineCount;
            return;
        }
        TAcadLineBlk& line = lines_.emplace_back();
        CopyCommonAttributes(pl, line, extrusion_);
        line.st = st;
        line.ed = ed;
    }

    bool model_;
    Extrusion extrusion_;
    Mode mode_;
    std::vector<TAcadLineBlk>& lines_;
    std::vector<TArcBlk>& arcs_;
};

void Run(Exploder& exploder, const std::vector<TLwpBlk>& polylines,
         const std::vector<TLwpVer>& vertices) {
    VertexRuns runs(vertices);
    for (const TLwpBlk& pl : polylines) {
        if (pl.code60 != 0) continue;
        const auto [begin, end] = runs.Collect(pl.ihand);
        exploder.Polyline(pl, vertices.data() + begin, end - begin);
    }
}

void Explode(bool model, const std::vector<TLwpBlk>& polylines,
             const std::vector<TLwpVer>& vertices, std::vector<TAcadLineBlk>& lines,
             std::vector<TArcBlk>& arcs) {
    if (polylines.empty()) return;
    // When the caller has made room for at least the rows a quick bound
    // allows, the exact count (which works out every bulge) is not needed.
    Exploder bound(model, Mode::Bound, lines, arcs);
    Run(bound, polylines, vertices);
    std::size_t lineCount = 0;
    std::size_t arcCount = 0;
    if (lines.capacity() - lines.size() < bound.lineCount ||
        arcs.capacity() - arcs.size() < bound.arcCount) {
        Exploder counter(model, Mode::Count, lines, arcs);
        Run(counter, polylines, vertices);
        lineCount = counter.lineCount;
        arcCount = counter.arcCount;
    }
    const Appending lineGrowth(lines, lineCount);
    const Appending arcGrowth(arcs, arcCount);
    Exploder exploder(model, Mode::Append, lines, arcs);
    Run(exploder, polylines, vertices);
}

}  // namespace

PrimitiveCounts CountModelPolylines(const DrawingModel& model, double chainStep) {
    std::vector<TAcadLineBlk> noLines;
    std::vector<TArcBlk> noArcs;
    Exploder counter(true, Mode::Count, noLines, noArcs);
    counter.chainStep = chainStep;
    Run(counter, model.ModelLwPolylines, model.ModelLwVertices);
    PrimitiveCounts counts;
    counts.lines = counter.lineCount + counter.chainLines;
    counts.arcs = counter.arcCount;
    return counts;
}

void ExplodeBlockPolylines(DrawingModel& model) {
    Explode(false, model.BlockLwPolylines, model.BlockLwVertices, model.BlockLines,
            model.BlockArcs);
}

void ExplodeModelPolylines(DrawingModel& model) {
    Explode(true, model.ModelLwPolylines, model.ModelLwVertices, model.ModelLines, model.ModelArcs);
}

}  // namespace selvane
