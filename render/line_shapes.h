// What a line row draws in a view: its segment, the mark of a point, or a
// ray or infinite line carried through the view.
#pragma once

#include <array>

#include "model/records.h"

namespace selvane {

struct DrawnSegments {
    int count = 0;
    std::array<TAcadPoint, 2> st;
    std::array<TAcadPoint, 2> ed;
};

// The view spans min..max; s is the world size of one pixel. A point is a
// small cross; a ray or infinite line reaches past the view's far corner, so
// it crosses the whole view at any zoom.
DrawnSegments SegmentsOf(const TAcadLineBlk& row, const TAcadPoint& min, const TAcadPoint& max,
                         double s);

}  // namespace selvane
