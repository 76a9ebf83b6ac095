// Hatches, multilines and multileaders become entities the later passes
// already reduce: boundary paths become polylines, lines, arcs, ellipses and
// control polygons in the hatch's object coordinates; multiline elements and
// multileader lines become lines, a multileader's text an MTEXT row. Fill,
// patterns, arrowheads and block content are not drawn.
#pragma once

#include "model/drawing_model.h"

namespace selvane {

// Both sets (block definitions and the model) into the tables of the same
// set; runs first, before the block polylines are exploded, and empties its
// six tables.
void LowerCompoundKinds(DrawingModel& model);

}  // namespace selvane
