// Polyline explosion: LWPOLYLINE and POLYLINE rows (with their vertex runs)
// become plain lines and arcs of the same set. Nothing after these passes
// knows about polylines.
#pragma once

#include "model/drawing_model.h"
#include "normalise/growth.h"

namespace selvane {

// BlockLwPolylines/BlockLwVertices -> BlockLines, BlockArcs. Meshes produce
// nothing here and every bulge stays an arc.
void ExplodeBlockPolylines(DrawingModel& model);

// ModelLwPolylines/ModelLwVertices -> ModelLines, ModelArcs. Bulge arcs of at
// most one degree become chords; 3-D meshes give their column lines. The
// produced rows carry the polyline's extrusion for LinesToWorld.
void ExplodeModelPolylines(DrawingModel& model);

// Rows ExplodeModelPolylines will add; with a chain step, the lines also
// count that TessellateArcs will make of the arcs of extruded polylines.
PrimitiveCounts CountModelPolylines(const DrawingModel& model, double chainStep = 0);

}  // namespace selvane
