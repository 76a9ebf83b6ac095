// The drawing's extents and the boxes of single primitives (also used by the
// renderer's visibility tests). Boxes are in the drawing plane: only x and y
// are computed, z stays 0.
#pragma once

#include "model/drawing_model.h"

namespace selvane {

using TBox = TExtents;

TBox SegmentBox(const TAcadPoint& a, const TAcadPoint& b);
TBox CircleBox(const TAcadPoint& center, double radius);
// The counter-clockwise arc from start to end (radians, not reduced).
TBox ArcBox(const TAcadPoint& center, double radius, double start, double end);
// An estimate from height, width factor and justification; no font is measured.
TBox TextBox(const TTextBlk& row);

// ModelExtents = the box of every visible line, circle and arc, or of the
// visible texts when there is none of those; all zero when nothing is visible.
void ComputeExtents(DrawingModel& model);

}  // namespace selvane
