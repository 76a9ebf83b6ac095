// The boxes of single primitives, for the drawing's extents and the
// renderer's visibility tests. Boxes are in the drawing plane: only x and y
// are computed, z stays 0.
#pragma once

#include "model/drawing_model.h"
#include "model/primitive_rows.h"

namespace selvane {

using TBox = TExtents;

TBox SegmentBox(const TAcadPoint& a, const TAcadPoint& b);
TBox CircleBox(const TAcadPoint& center, double radius);
// The counter-clockwise arc from start to end (radians, not reduced).
TBox ArcBox(const TAcadPoint& center, double radius, double start, double end);
// An estimate from height, width factor and justification; no font is measured.
// For the full records (TTextBlk) and the slot rows (TTextRow).
template <class Text>
TBox TextBox(const Text& row);

}  // namespace selvane
