// How the kinds read only under KindScope::All become rows of the compared
// tables when they close: a POINT is a line row drawn as a mark, XLINE and
// RAY line rows from the base along the unit direction, TOLERANCE a text of
// its frames, IMAGE, WIPEOUT and the underlays the corners of their frame.
#pragma once

#include <vector>

#include "model/records.h"

namespace selvane {

// POINT: a zero-length row at its position, drawn as a mark.
void ShapePoint(TAcadLineBlk& row);

// XLINE and RAY, read as st = base and ed = direction: ed becomes base + the
// unit direction, so that the compared row does not depend on the extents.
// A zero direction leaves ed at the base.
void ShapeXline(TAcadLineBlk& row, bool ray);

// TOLERANCE: an MTEXT at its insertion point, along its x direction (pt11),
// `height` high; the frame separators (%%v) become " | " and its line breaks
// (^J) MTEXT paragraph breaks.
void ShapeTolerance(TTextBlk& row, double height);

// The closed outline of a frame, first point repeated last: the clip boundary
// when there is one, else the whole image. IMAGE and WIPEOUT give world
// points; underlays give points in their plane (code210), and none when they
// have no clip boundary (their size is not in the entity).
std::vector<TAcadPoint> FrameOutline(const TFrameBlk& frame);

}  // namespace selvane
