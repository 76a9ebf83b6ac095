#include "normalise/normalise.h"

#include <exception>

#include "model/growth.h"
#include "model/layers.h"
#include "normalise/block_kinds.h"
#include "normalise/blocks.h"
#include "normalise/compound_kinds.h"
#include "normalise/curves.h"
#include "normalise/deep_blocks.h"
#include "normalise/extents.h"
#include "normalise/insert_arrays.h"
#include "normalise/left_out.h"
#include "normalise/outlines.h"
#include "normalise/polylines.h"

namespace selvane {
namespace {

constexpr double kCurveStep = 10;  // degrees per chord

// Every row but those of the nested block expansion.
PrimitiveCounts CountRowsAroundBlockContents(const DrawingModel& model) {
    PrimitiveCounts added = CountModelPolylines(model, kCurveStep);
    added.lines += CountCurveLines(model, kCurveStep);
    added += CountModelInsertExpansion(model);
    added.lines += CountOutlineLines(model);
    return added;
}

}  // namespace

PrimitiveCounts CountNormalisedRows(const DrawingModel& model) {
    PrimitiveCounts added = CountRowsAroundBlockContents(model);
    added += CountBlockContentExpansion(model);
    added += CountDeepNestingRows(model, NestedReferenceRows(model), KindScope::Compared);
    return added;
}

NormaliseOutcome NormaliseDrawing(DrawingModel& model, KindScope scope) {
    DrawingModel& m = model;
    NormaliseOutcome outcome;

    // Every copy of an array is a reference of its own to all passes below.
    outcome.arrayCopiesLeftOut = ExpandInsertArrays(m).copiesLeftOut;
    if (outcome.arrayCopiesLeftOut > 0) outcome.blocks = BlockExpansion::Partial;

    // Hatches, multilines and multileaders (read only for KindScope::All)
    // first become entities of the tables below.
    LowerCompoundKinds(m);
    if (scope == KindScope::All) {
        LowerBlockContentKinds(m, kCurveStep);
    } else {
        CollectUnplacedBlockRows(m);
    }
    if (!m.BlockLwPolylines.empty()) {
        ExplodeBlockPolylines(m);
        EmptyTable(m.BlockLwPolylines);
        EmptyTable(m.BlockLwVertices);
    }
    // Everything below is counted first, so that each primitive table grows
    // once, to exactly the rows it will hold. The nested block expansion may
    // ask for more than there is (a few references nested in many others):
    // room for it is only tried here; when there is none, the expansion
    // fails below, under its guard, and the rest of the drawing still loads.
    const PrimitiveCounts around = CountRowsAroundBlockContents(m);
    try {
        PrimitiveCounts added = around;
        if (!m.BlockTable.empty()) {
            added += CountBlockContentExpansion(m);
            if (scope == KindScope::Compared)
                added += CountDeepNestingRows(m, NestedReferenceRows(m), scope);
        }
        added.Reserve(m);
    } catch (const std::exception&) {
    }
    around.Reserve(m);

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
        // the rest of the drawing is still worth showing, as incomplete.
        try {
            ExpandBlockContents(m);
            const DeepNesting deep = ExpandDeepNesting(m, scope);
            outcome.blockCyclesCut = deep.cyclesCut;
            outcome.firstCycleBlock = deep.firstCycleBlock;
        } catch (const DeepNestingLimitReached&) {
            outcome.blocks = BlockExpansion::Partial;
            outcome.blocksTooLarge = true;
        } catch (...) {
            outcome.blocks = BlockExpansion::Partial;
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
    return outcome;
}

}  // namespace selvane
