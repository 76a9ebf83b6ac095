// Rules of a drawn view that the loading pipeline and the renderer both
// follow: the loader prepares the arc rows the renderer will draw, so each
// rule is written once here, below both.
#pragma once

namespace selvane {

// Display scale shared by both views: a fitted drawing fills 98 % of the
// image along the tighter axis, leaving a margin.
inline constexpr double kDefaultDispScale = 0.98;

// A view of no width and no height, or one at a zero display scale, draws
// nothing.
inline bool ViewDrawsNothing(double worldWidth, double worldHeight, double dispScale) {
    return (worldWidth == 0 && worldHeight == 0) || dispScale == 0;
}

// The end angle (degrees) an arc is drawn with: st > ed means the arc runs
// through 0 degrees, so ed is taken 360 further.
inline double ArcEndThroughZero(double st, double ed) {
    return st > ed ? ed + 360 : ed;
}

}  // namespace selvane
