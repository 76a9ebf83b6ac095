/*
 * Counts block content that is not placed, in two steps that share model.blocksNotCompared.
 * Collection files the rows under their block, split into those with a layer of their own and
 * those on layer 0. Each later placement adds its block's counts to model.notCompared, so rows
 * collected after a placement was counted would be missing from it.
 */
#include "normalise/left_out.h"

#include "model/layers.h"
#include "normalise/blocks.h"

namespace selvane {
namespace {

// As the reader counts a kind it does not read: layer-0 content decided per
// placement, content on a layer that is off or frozen never shown.
template <class Row>
void CollectRow(DrawingModel& model, const Row& row, const char* kind) {
    if (row.code60 != 0) return;
    BlockNotCompared& block = model.blocksNotCompared[row.bname];
    // Layer 0 rows are kept apart because their visibility depends on the reference, which is not
    // known yet.
    if (row.layer == "0") {
        ++block.inheriting[kind];
    } else if (LayerVisible(model.LayerTable, row.layer)) {
        ++block.own[kind];
    }
}

}  // namespace

void CollectUnplacedBlockRows(DrawingModel& model) {
    if (!model.BlockSolids.empty()) {
        const auto dimensionGraphics = DimensionGraphicsBlocks(model);
        for (const TSolidBlk& solid : model.BlockSolids) {
            if (!dimensionGraphics.contains(solid.bname)) CollectRow(model, solid, "SOLID");
        }
    }
    for (const TEllipseBlk& ellipse : model.BlockEllipses) CollectRow(model, ellipse, "ELLIPSE");
}

void CountPlacementLeftOut(DrawingModel& model, const TInsertBlk& ref) {
    if (model.blocksNotCompared.empty() || ref.code67 != 0) return;
    const auto it = model.blocksNotCompared.find(ref.name);
    if (it == model.blocksNotCompared.end()) return;
    AddNotCompared(model.notCompared, it->second.own);
    // With 2 own and 1 inheriting, a reference on a visible layer adds 3, one on a hidden layer 2.
    if (!it->second.inheriting.empty() && LayerVisible(model.LayerTable, ref.layer))
        AddNotCompared(model.notCompared, it->second.inheriting);
}

void CountCopyLeftOut(DrawingModel& model, std::string_view block) {
    if (model.blocksNotCompared.empty()) return;
    const auto it = model.blocksNotCompared.find(block);
    if (it == model.blocksNotCompared.end()) return;
    AddNotCompared(model.notCompared, it->second.own);
    // There is no reference here whose layer could hide the layer 0 rows, so they are added
    // untested.
    AddNotCompared(model.notCompared, it->second.inheriting);
}

}  // namespace selvane
