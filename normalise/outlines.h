// Faces, leaders, solids and splines become straight lines of the model:
// their outline, frame or control polygon. No curve is evaluated and no area
// filled. The lines are taken as world coordinates.
#pragma once

#include "model/drawing_model.h"
#include "normalise/spare.h"

namespace selvane {

// Every edge of each 3DFACE, invisible-edge flags ignored.
void ExplodeFaces(DrawingModel& model, Spare spare = Spare::Trim);
// The first two segments of each LEADER and its horizontal tail (code41).
void ExplodeLeaders(DrawingModel& model, Spare spare = Spare::Trim);
// The triangle of the first three corners of each SOLID.
void ExplodeSolids(DrawingModel& model, Spare spare = Spare::Trim);
// The control polygon of each planar SPLINE.
void ExplodeSplines(DrawingModel& model, Spare spare = Spare::Trim);

}  // namespace selvane
