// Curve and extrusion passes: ellipses become line chains, arcs and circles
// with a non-default extrusion become line chains in their object coordinate
// system (OCS), and lines and texts are mapped from their OCS to world
// coordinates.
#pragma once

#include <cstddef>

#include "model/drawing_model.h"

namespace selvane {

// o + p.x*X + p.y*Y + p.z*Z.
TAcadPoint AxesToWorld(const TAcadPoint& p, const TAcadPoint& o, const TAcadPoint& X,
                       const TAcadPoint& Y, const TAcadPoint& Z);
// The DXF arbitrary axis algorithm; N is used as stored (not normalised).
TAcadPoint OcsToWcs(const TAcadPoint& p, const TAcadPoint& N);

// True when the extrusion is (0, 0, 1) within 1e-5 per coordinate.
bool HasDefaultExtrusion(const TAcadPoint& code210);

// step in degrees (the pipeline passes 10); a step below 0.01 degrees or not
// a number does nothing.
void TessellateEllipses(DrawingModel& model, double step);
// all = false: only rows with a non-default extrusion; the source rows are
// retired (code67 = -1).
void TessellateArcs(DrawingModel& model, bool all, double step);
void TessellateCircles(DrawingModel& model, bool all, double step);
// Lines in the chain of an arc from st to ed (degrees) that TessellateArcs
// makes; 0 when the angles are not numbers.
std::size_t ArcChainLines(double st, double ed, double step);
// Lines that TessellateEllipses, TessellateArcs and TessellateCircles (all =
// false) will add to the model as it is now.
std::size_t CountCurveLines(const DrawingModel& model, double step);

// Map rows with a non-default extrusion once; code210 stays as it was.
void LinesToWorld(DrawingModel& model);
void TextsToWorld(DrawingModel& model);

}  // namespace selvane
