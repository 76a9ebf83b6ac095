// The normalisation of one loaded drawing: every pass in its fixed order,
// then the extents and the pens. Afterwards the drawing is carried by the
// four primitive model tables and LayerTable.
#pragma once

#include "model/drawing_model.h"
#include "normalise/growth.h"

namespace selvane {

void NormaliseDrawing(DrawingModel& model);

// Rows the passes after the block polylines will append to the primitive
// tables, counted without running them: the block polylines must already be
// exploded (they feed the block expansion).
PrimitiveCounts CountNormalisedRows(const DrawingModel& model);

}  // namespace selvane
