// Block content the block pass does not place as it is read: ellipses
// (hatch ellipse edges among them), splines, leaders, 3D faces, solids and
// traces outside dimension graphics, and dimensions. When every visible kind
// is compared they become rows it does place, so that they follow each
// reference's transform like block lines: the lines the model passes make
// of them, a dimension a reference to its anonymous block at the block's
// origin.
#pragma once

#include "model/drawing_model.h"

namespace selvane {

// Runs after LowerCompoundKinds and before the block polylines are exploded;
// empties BlockEllipses, BlockFaces, BlockLeaders, BlockSplines and
// BlockDimensions, and leaves in BlockSolids those of dimension graphics. step in degrees, as
// TessellateEllipses takes it.
void LowerBlockContentKinds(DrawingModel& model, double step);

}  // namespace selvane
