// The drawing's extents: the box of what is visible.
#pragma once

#include "geometry/boxes.h"
#include "model/drawing_model.h"

namespace selvane {

// ModelExtents = the box of every visible line, circle and arc, or of the
// visible texts when there is none of those; all zero when nothing is visible.
void ComputeExtents(DrawingModel& model);

}  // namespace selvane
