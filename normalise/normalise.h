// The normalisation of one loaded drawing: every pass in its fixed order,
// then the extents and the pens. Afterwards the drawing is carried by the
// four primitive model tables and LayerTable.
#pragma once

#include "model/drawing_model.h"

namespace selvane {

void NormaliseDrawing(DrawingModel& model);

}  // namespace selvane
