/*
 * Turns faces, leaders, solids and splines into rows of ModelLines that carry the common
 * attributes of their source. Each pass totals its rows with a per-row counter, makes room through
 * Appending, then appends. CountOutlineLines gives the sum for all four beforehand, so counters
 * and loops must agree on which rows are skipped and how many lines the others give. The source
 * tables are left filled; emptying them is up to the caller.
 */
#include "normalise/outlines.h"

#include <vector>

#include "geometry/geometry.h"
#include "model/common_attributes.h"
#include "normalise/growth.h"

namespace selvane {
namespace {

// Tested as a bit of code70, so other flags may be set beside it.
constexpr int16 kPlanarSpline = 8;

// A line with the source's common attributes.
template <class Source>
TAcadLineBlk& AppendOutline(std::vector<TAcadLineBlk>& lines, const Source& src,
                            const TAcadPoint& st, const TAcadPoint& ed) {
    TAcadLineBlk& line = lines.emplace_back();
    CopyCommonAttributes(src, line);
    line.st = st;
    line.ed = ed;
    return line;
}

// Edges of a face: one per corner given; the record holds four at most.
int FaceEdges(const TFaceBlk& face) {
    if (face.code60 != 0 || face.count <= 0) return 0;
    // The outline is closed, so edges equal corners: 3 corners give 3 edges, and a count of 6 is
    // cut to 4.
    return face.count < 4 ? face.count : 4;
}

int LeaderLines(const TLeaderBlk& leader) {
    if (leader.code60 != 0 || leader.code76 <= 1) return 0;
    // A leader with code76 of 5 and a non-zero code41 gives 1 + 1 + 1 = 3 lines.
    return 1 + (leader.code76 >= 3 ? 1 : 0) + (leader.code41 != 0 ? 1 : 0);
}

std::size_t SplineLines(const TSplineBlk& spline) {
    if (spline.code60 != 0 || !(spline.code70 & kPlanarSpline)) return 0;
    // Sizes below 2 are caught first because the subtraction is unsigned: 0 - 1 would wrap to a
    // huge count.
    return spline.code10Ary.size() < 2 ? 0 : spline.code10Ary.size() - 1;
}

template <class Row, class Count>
std::size_t Total(const std::vector<Row>& rows, Count count) {
    std::size_t total = 0;
    for (const Row& row : rows) total += static_cast<std::size_t>(count(row));
    return total;
}

std::size_t SolidLines(const TSolidBlk& solid) {
    return solid.code60 == 0 ? 3 : 0;
}

}  // namespace

std::size_t CountOutlineLines(const DrawingModel& model) {
    std::size_t total = 0;
    for (const TFaceBlk& face : model.ModelFaces)
        total += static_cast<std::size_t>(FaceEdges(face));
    for (const TLeaderBlk& leader : model.ModelLeaders) {
        total += static_cast<std::size_t>(LeaderLines(leader));
    }
    // Repeats the rule of SolidLines, which ExplodeSolids reserves by; change both together.
    for (const TSolidBlk& solid : model.ModelSolids) total += solid.code60 == 0 ? 3 : 0;
    for (const TSplineBlk& spline : model.ModelSplines) total += SplineLines(spline);
    return total;
}

void ExplodeFaces(DrawingModel& model) {
    // Must live until the loop ends: its destructor cuts spare rows if this pass grew the table.
    const Appending growth(model.ModelLines, Total(model.ModelFaces, FaceEdges));
    for (const TFaceBlk& face : model.ModelFaces) {
        const int count = FaceEdges(face);
        for (int j = 0; j < count; ++j) {
            TAcadLineBlk& line = model.ModelLines.emplace_back();
            CopyCommonAttributes(face, line);
            line.st = face.pt[j];
            // The last edge returns to corner 0: with 4 corners the edges are 0-1, 1-2, 2-3 and
            // 3-0.
            line.ed = face.pt[j + 1 < count ? j + 1 : 0];
        }
    }
}

void ExplodeLeaders(DrawingModel& model) {
    const Appending growth(model.ModelLines, Total(model.ModelLeaders, LeaderLines));
    for (const TLeaderBlk& leader : model.ModelLeaders) {
        if (LeaderLines(leader) == 0) continue;
        // The end point is copied out, since a reference into ModelLines would dangle if the next
        // append moved the table.
        TAcadPoint end = AppendOutline(model.ModelLines, leader, leader.p1, leader.p2).ed;
        // Only the first three vertices are kept by the reader.
        if (leader.code76 >= 3) end = AppendOutline(model.ModelLines, leader, end, leader.p3).ed;
        if (leader.code41 != 0) {
            // The extra line starts at the last point reached, p3 or else p2, and runs at angle 0
            // for the length code41.
            AppendOutline(model.ModelLines, leader, end, PolarPoint(end, 0, leader.code41));
        }
    }
}

void ExplodeSolids(DrawingModel& model) {
    const Appending growth(model.ModelLines, Total(model.ModelSolids, SolidLines));
    for (const TSolidBlk& solid : model.ModelSolids) {
        if (solid.code60 != 0) continue;
        AppendOutline(model.ModelLines, solid, solid.p1, solid.p2);
        AppendOutline(model.ModelLines, solid, solid.p2, solid.p3);
        AppendOutline(model.ModelLines, solid, solid.p3, solid.p1);
    }
}

void ExplodeSplines(DrawingModel& model) {
    const Appending growth(model.ModelLines, Total(model.ModelSplines, SplineLines));
    for (const TSplineBlk& spline : model.ModelSplines) {
        const std::vector<TAcadPoint>& points = spline.code10Ary;
        const std::size_t count = SplineLines(spline);
        // A skipped spline has count 0, and otherwise k + 1 stops at the last point. The points
        // are joined by straight lines; no curve is evaluated.
        for (std::size_t k = 0; k < count; ++k) {
            AppendOutline(model.ModelLines, spline, points[k], points[k + 1]);
        }
    }
}

}  // namespace selvane
