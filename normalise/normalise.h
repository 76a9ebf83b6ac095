// The normalisation of one loaded drawing: every pass in its fixed order,
// then the extents and the pens. Afterwards the drawing is carried by the
// four primitive model tables and LayerTable.
#pragma once

#include <cstdint>
#include <string>

#include "model/drawing_model.h"
#include "normalise/growth.h"

namespace selvane {

// Partial when the expansion of the references nested in block definitions
// failed part-way (out of memory, or past NestedExpansionLimit): what was
// placed before the failure stays, the rest of the drawing is complete.
enum class BlockExpansion { Complete, Partial };

struct NormaliseOutcome {
    BlockExpansion blocks = BlockExpansion::Complete;
    // Partial because the references nested to any depth would make more
    // rows than a drawing may hold (a block bomb): the deeper nesting is
    // left out, everything else is there.
    bool blocksTooLarge = false;
    // References cut because they would place a block inside itself.
    std::int64_t blockCyclesCut = 0;
    std::string firstCycleBlock;
    // Copies of block reference arrays left out because all of them would
    // make more rows than a drawing may hold (each array keeps its first).
    std::int64_t arrayCopiesLeftOut = 0;
};

// `scope` All resolves block references nested to any depth; Compared keeps
// the nesting the passes have always resolved.
NormaliseOutcome NormaliseDrawing(DrawingModel& model, KindScope scope = KindScope::Compared);

// Rows the passes after the block polylines will append to the primitive
// tables, counted without running them: the hatches, multilines and
// multileaders must already be lowered and the block polylines exploded
// (they feed the block expansion).
PrimitiveCounts CountNormalisedRows(const DrawingModel& model);

}  // namespace selvane
