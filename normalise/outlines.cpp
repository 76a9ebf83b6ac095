#include "normalise/outlines.h"

#include <vector>

#include "geometry/geometry.h"

namespace selvane {
namespace {

constexpr int16 kPlanarSpline = 8;

// A line with the source's bname, layer, ltype and colour.
template <class Source>
TAcadLineBlk& AppendOutline(std::vector<TAcadLineBlk>& lines, const Source& src,
                            const TAcadPoint& st, const TAcadPoint& ed) {
    TAcadLineBlk& line = AppendRow(lines);
    line.bname = src.bname;
    line.layer = src.layer;
    line.ltype = src.ltype;
    line.color = src.color;
    line.st = st;
    line.ed = ed;
    return line;
}

}  // namespace

void ExplodeFaces(DrawingModel& model, Spare spare) {
    for (const TFaceBlk& face : model.ModelFaces) {
        if (face.code60 != 0 || face.count <= 0) continue;
        // The record holds four corners at most.
        const int count = face.count < 4 ? face.count : 4;
        for (int j = 0; j < count; ++j) {
            TAcadLineBlk& line = AppendRow(model.ModelLines);
            line.layer = face.layer;
            line.ltype = face.ltype;
            line.color = face.color;
            line.code67 = face.code67;
            line.st = face.pt[j];
            line.ed = face.pt[j + 1 < count ? j + 1 : 0];
        }
    }
    EndTable(model.ModelLines, spare);
}

void ExplodeLeaders(DrawingModel& model, Spare spare) {
    for (const TLeaderBlk& leader : model.ModelLeaders) {
        if (leader.code60 != 0 || leader.code76 <= 1) continue;
        TAcadPoint end = AppendOutline(model.ModelLines, leader, leader.p1, leader.p2).ed;
        // Only the first three vertices are kept by the reader.
        if (leader.code76 >= 3) end = AppendOutline(model.ModelLines, leader, end, leader.p3).ed;
        if (leader.code41 != 0) {
            AppendOutline(model.ModelLines, leader, end, PolarPoint(end, 0, leader.code41));
        }
    }
    EndTable(model.ModelLines, spare);
}

void ExplodeSolids(DrawingModel& model, Spare spare) {
    for (const TSolidBlk& solid : model.ModelSolids) {
        if (solid.code60 != 0) continue;
        AppendOutline(model.ModelLines, solid, solid.p1, solid.p2);
        AppendOutline(model.ModelLines, solid, solid.p2, solid.p3);
        AppendOutline(model.ModelLines, solid, solid.p3, solid.p1);
    }
    EndTable(model.ModelLines, spare);
}

void ExplodeSplines(DrawingModel& model, Spare spare) {
    for (const TSplineBlk& spline : model.ModelSplines) {
        if (spline.code60 != 0 || !(spline.code70 & kPlanarSpline)) continue;
        const std::vector<TAcadPoint>& points = spline.code10Ary;
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            AppendOutline(model.ModelLines, spline, points[k], points[k + 1]);
        }
    }
    EndTable(model.ModelLines, spare);
}

}  // namespace selvane
