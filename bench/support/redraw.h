// One redraw of a compared drawing into a 1920 x 1080 canvas, as the window
// does it after the comparison (every row), during a live pan (culled and
// thinned) or zoomed in. The render and load-rate benchmarks draw the same way.
#pragma once

#include "model/slots.h"
#include "render/renderer.h"

namespace selvane::bench {

inline constexpr int kRedrawWidth = 1920;
inline constexpr int kRedrawHeight = 1080;

struct Redraw {
    const char* name = "";
    double zoom = 1;  // view width and height divided by this
    bool noCulling = false;
    bool thinning = false;
};

inline constexpr Redraw kFullRedraw{"FullRedraw", 1, true, false};
inline constexpr Redraw kCulledRedraw{"CulledRedraw", 1, false, false};
inline constexpr Redraw kThinnedRedraw{"ThinnedRedraw", 1, false, true};
inline constexpr Redraw kZoomedRedraw{"ZoomedRedraw", 8, false, false};

// Draws drawing `slot` (1 or 2) of the pair over its whole extents.
inline void DrawRedraw(Canvas& canvas, const CompareSlots& slots, int slot, const Redraw& r) {
    const DrawingSlot& drawing = slot == 1 ? slots.Drawing1 : slots.Drawing2;
    const ViewState v = ViewOfExtents(drawing.Extents.min, drawing.Extents.max);
    FillCanvas(canvas, kRedrawWidth, kRedrawHeight, kBackgroundColour);
    ViewFrame frame = ViewFrame::Of(canvas, kRedrawWidth, kRedrawHeight, v, kDefaultDispScale);
    frame.worldWidth /= r.zoom;
    frame.worldHeight /= r.zoom;
    frame.culling = r.noCulling ? Culling::None : Culling::RowsInView;
    frame.thinning = r.thinning ? Thinning::EveryFifthRowAndNoText : Thinning::None;
    DrawCompared(slots, slot, frame, ComparisonColoursOf(slot));
}

}  // namespace selvane::bench
