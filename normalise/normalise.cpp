#include "normalise/normalise.h"

#include "dxf/layers.h"
#include "model/growth.h"
#include "normalise/blocks.h"
#include "normalise/curves.h"
#include "normalise/extents.h"
#include "normalise/outlines.h"
#include "normalise/polylines.h"

namespace selvane {
namespace {

constexpr double kCurveStep = 10;  // degrees per chord

}  // namespace

PrimitiveCounts CountNormalisedRows(const DrawingModel& model) {
    PrimitiveCounts added = CountModelPolylines(model, kCurveStep);
    added.lines += CountCurveLines(model, kCurveStep);
    added += CountBlockExpansion(model);
    added.lines += CountOutlineLines(model);
    return added;
}

void NormaliseDrawing(DrawingModel& model) {
    DrawingModel& m = model;

    if (!m.BlockLwPolylines.empty()) {
        ExplodeBlockPolylines(m);
        EmptyTable(m.BlockLwPolylines);
        EmptyTable(m.BlockLwVertices);
    }
    // Everything below is counted first, so that each primitive table grows
    // once, to exactly the rows it will hold.
    const PrimitiveCounts added = CountNormalisedRows(m);
    added.Reserve(m);

    if (!m.ModelLwPolylines.empty()) {
        ExplodeModelPolylines(m);
        EmptyTable(m.ModelLwPolylines);
        EmptyTable(m.ModelLwVertices);
    }
    if (!m.ModelEllipses.empty()) {
        TessellateEllipses(m, kCurveStep);
        EmptyTable(m.ModelEllipses);
    }
    if (!m.ModelArcs.empty()) TessellateArcs(m, false, kCurveStep);
    if (!m.ModelCircles.empty()) TessellateCircles(m, false, kCurveStep);
    LinesToWorld(m);
    TextsToWorld(m);

    if (!m.ModelInserts.empty()) ExpandModelInserts(m);
    if (!m.BlockTable.empty()) {
        // A failure in the nested expansion keeps what was placed so far;
        // the rest of the drawing is still worth showing.
        try {
            ExpandBlockContents(m);
        } catch (...) {
        }
    }
    if (!m.BlockInserts.empty()) EmptyTable(m.BlockInserts);
    if (!m.BlockTable.empty()) EmptyTable(m.BlockTable);

    if (!m.ModelFaces.empty()) {
        ExplodeFaces(m);
        EmptyTable(m.ModelFaces);
    }
    if (!m.ModelLeaders.empty()) {
        ExplodeLeaders(m);
        EmptyTable(m.ModelLeaders);
    }
    if (!m.ModelSolids.empty()) {
        ExplodeSolids(m);
        EmptyTable(m.ModelSolids);
    }
    if (!m.ModelSplines.empty()) {
        ExplodeSplines(m);
        EmptyTable(m.ModelSplines);
    }

    // A nested expansion that failed half-way leaves spare rows.
    ForEachTable(m, [](auto& table, const auto& entry) {
        if (std::remove_cvref_t<decltype(entry)>::role == TableRole::Primitives) TrimTable(table);
    });

    ComputeExtents(m);
    ResolvePens(m);
}

}  // namespace selvane
