// Drawing primitive tables into a canvas: a freshly loaded model in its own
// colours, or one comparison slot in the comparison colours.
#pragma once

#include "model/drawing_model.h"
#include "model/slots.h"
#include "render/canvas.h"
#include "render/view.h"

namespace selvane {

// Colours as 0x00BBGGRR.
inline constexpr TColor kBackgroundColour = 0x000000;
inline constexpr TColor kMatchedColour = 0x808080;     // gray
inline constexpr TColor kUnmatchedColour1 = 0x0000FF;  // red, drawing 1's view
inline constexpr TColor kUnmatchedColour2 = 0x00FFFF;  // yellow, drawing 2's view

// Clears a w x h canvas to `colour` and leaves the pen solid, in copy mode, white.
void FillCanvas(Canvas& canvas, int w, int h, TColor colour);

// Points are relative to the view centre; s is the scale of the view.
void DrawLine(Canvas& canvas, TPixel centrePixel, const TAcadPoint& st, const TAcadPoint& ed,
              TPenStyle style, int penWidth, TColor colour, double s);
// Angles in radians; a circle is start = end = 0. A sweep of a turn or more
// is the whole circle, as is one whose ends meet in a pixel after more than
// half a turn; a shorter one whose ends meet is a dot at the centre.
void DrawArc(Canvas& canvas, TPixel centrePixel, const TAcadPoint& centre, TPenStyle style,
             int penWidth, TColor colour, double radius, double start, double end, double s);

// Whether a row can show in the closed view rectangle min-max.
bool LineInView(const TAcadLineBlk& row, const TAcadPoint& min, const TAcadPoint& max);
bool CircleInView(const TCircleBlk& row, const TAcadPoint& min, const TAcadPoint& max);
bool ArcInView(const TArcBlk& row, const TAcadPoint& min, const TAcadPoint& max);
bool TextInView(const TTextBlk& row, const TAcadPoint& min, const TAcadPoint& max);

// The end angle an arc is drawn with: st > ed means the arc runs through 0
// degrees, so ed is taken 360 further. Rows are never changed by drawing.
inline double DrawnArcEnd(const TArcBlk& row) {
    return row.st > row.ed ? row.ed + 360 : row.ed;
}

// The model tables of a freshly loaded drawing, each primitive in its own
// pen colour (the background colour turned into its opposite). No culling,
// no thinning; layers are looked up in the model's LayerTable.
void DrawModel(const DrawingModel& model, const TAcadPoint& centre, TColor background, double W,
               double H, int penWidth, Canvas& canvas, TPixel centrePixel, int w, int h,
               double dispScale);

// The tables of slot 1 or 2: matched rows (checked) in matchedColour, the
// others in unmatchedColour. Each slot's rows are looked up in that slot's
// own layer table. With noCulling false only rows that can show in the view
// are drawn; with thinning only rows 0, 5, 10 ... and no text.
void DrawCompared(const CompareSlots& slots, int slot, const TAcadPoint& centre, double W, double H,
                  int penWidth, Canvas& canvas, TPixel centrePixel, int w, int h, double dispScale,
                  TColor matchedColour, TColor unmatchedColour, bool noCulling, bool thinning);

// The tables of slot 1 or 2 as DrawModel draws a freshly loaded drawing: each
// row in its own colour, with DrawModel's row filters, but culled and thinned
// as DrawCompared. The views are redrawn with it until the loaded pair has
// been compared, since before that no row is marked as matched.
void DrawLoaded(const CompareSlots& slots, int slot, const TAcadPoint& centre, TColor background,
                double W, double H, int penWidth, Canvas& canvas, TPixel centrePixel, int w, int h,
                double dispScale, bool noCulling, bool thinning);

}  // namespace selvane
