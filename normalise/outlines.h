// Faces, leaders, solids and splines become straight lines of the model:
// their outline, frame or control polygon. No curve is evaluated and no area
// filled. The lines are taken as world coordinates.
#pragma once

#include <cstddef>

#include "model/drawing_model.h"

namespace selvane {

// Every edge of each 3DFACE, invisible-edge flags ignored.
void ExplodeFaces(DrawingModel& model);
// The first two segments of each LEADER and its horizontal tail (code41).
void ExplodeLeaders(DrawingModel& model);
// The triangle of the first three corners of each SOLID.
void ExplodeSolids(DrawingModel& model);
// The control polygon of each planar SPLINE.
void ExplodeSplines(DrawingModel& model);

// Lines the four passes above will add to the model as it is now.
std::size_t CountOutlineLines(const DrawingModel& model);

}  // namespace selvane
