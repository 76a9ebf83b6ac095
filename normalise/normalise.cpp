#include "normalise/normalise.h"

#include "dxf/layers.h"
#include "model/table.h"
#include "normalise/blocks.h"
#include "normalise/curves.h"
#include "normalise/extents.h"
#include "normalise/outlines.h"
#include "normalise/polylines.h"

namespace selvane {
namespace {

constexpr double kCurveStep = 10;  // degrees per chord

}  // namespace

void NormaliseDrawing(DrawingModel& model) {
    DrawingModel& m = model;
    // The passes keep their spare rows; the tables are cut once at the end
    // instead of being moved after every pass.
    constexpr Spare keep = Spare::Keep;

    if (!m.BlockLwPolylines.empty()) {
        ExplodeBlockPolylines(m, keep);
        EmptyTable(m.BlockLwPolylines);
        EmptyTable(m.BlockLwVertices);
    }
    if (!m.ModelLwPolylines.empty()) {
        ExplodeModelPolylines(m, keep);
        EmptyTable(m.ModelLwPolylines);
        EmptyTable(m.ModelLwVertices);
    }
    if (!m.ModelEllipses.empty()) {
        TessellateEllipses(m, kCurveStep, keep);
        EmptyTable(m.ModelEllipses);
    }
    if (!m.ModelArcs.empty()) TessellateArcs(m, false, kCurveStep, keep);
    if (!m.ModelCircles.empty()) TessellateCircles(m, false, kCurveStep, keep);
    LinesToWorld(m);
    TextsToWorld(m);

    if (!m.ModelInserts.empty()) ExpandModelInserts(m, keep);
    if (!m.BlockTable.empty()) {
        // A failure in the nested expansion keeps what was placed so far;
        // the rest of the drawing is still worth showing.
        try {
            ExpandBlockContents(m, keep);
        } catch (...) {
        }
    }
    if (!m.BlockInserts.empty()) EmptyTable(m.BlockInserts);
    if (!m.BlockTable.empty()) EmptyTable(m.BlockTable);

    if (!m.ModelFaces.empty()) {
        ExplodeFaces(m, keep);
        EmptyTable(m.ModelFaces);
    }
    if (!m.ModelLeaders.empty()) {
        ExplodeLeaders(m, keep);
        EmptyTable(m.ModelLeaders);
    }
    if (!m.ModelSolids.empty()) {
        ExplodeSolids(m, keep);
        EmptyTable(m.ModelSolids);
    }
    if (!m.ModelSplines.empty()) {
        ExplodeSplines(m, keep);
        EmptyTable(m.ModelSplines);
    }

    TrimTable(m.BlockLines);
    TrimTable(m.BlockArcs);
    TrimTable(m.ModelLines);
    TrimTable(m.ModelCircles);
    TrimTable(m.ModelArcs);
    TrimTable(m.ModelTexts);

    ComputeExtents(m);
    ResolvePens(m);
}

}  // namespace selvane
