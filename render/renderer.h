// Drawing primitive tables into a canvas: a freshly loaded model in its own
// colours, or one comparison slot in the comparison colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/drawing_model.h"
#include "model/slots.h"
#include "model/view_rules.h"
#include "render/canvas.h"
#include "render/view.h"

namespace selvane {

// Colours as 0x00BBGGRR.
inline constexpr TColor kBackgroundColour = 0x000000;
inline constexpr TColor kMatchedColour = 0x808080;     // gray
inline constexpr TColor kUnmatchedColour1 = 0x0000FF;  // red, drawing 1's view
inline constexpr TColor kUnmatchedColour2 = 0x00FFFF;  // yellow, drawing 2's view
// Drawing 2's own rows in the overlay: cyan, which stays distinct from red
// for red-green colour blindness (yellow and red do not).
inline constexpr TColor kOverlayColour2 = 0xFFFF00;
// The overlay's connector from a moved primitive to where it went: magenta,
// apart from red, grey and cyan, and from red with red-green colour blindness.
inline constexpr TColor kConnectorColour = 0xFF00FF;
// An equivalent difference in the overlay (the same shape in the same place):
// a dim slate blue, quieter than red and cyan and apart from the matched grey.
inline constexpr TColor kEquivalentColour = 0xA08070;

// Clears a w x h canvas to `colour` and leaves the pen solid, in copy mode, white.
void FillCanvas(Canvas& canvas, int w, int h, TColor colour);

// How a line or an arc is drawn: the pen's style, its width in pixels and
// its colour.
struct Stroke {
    TPenStyle style = TPenStyle::Solid;
    int width = 1;
    TColor colour = 0;
};

// A circle or an arc, its centre relative to the view centre. Angles in
// radians; a circle is start = end = 0.
struct ArcShape {
    TAcadPoint centre;
    double radius = 0;
    double start = 0;
    double end = 0;
};

// Points are relative to the view centre; s is the scale of the view.
void DrawLine(Canvas& canvas, TPixel centrePixel, const TAcadPoint& st, const TAcadPoint& ed,
              Stroke stroke, double s);
// A sweep of a turn or more is the whole circle, as is one whose ends meet in
// a pixel after more than half a turn; a shorter one whose ends meet is a dot
// at the centre.
void DrawArc(Canvas& canvas, TPixel centrePixel, const ArcShape& arc, Stroke stroke, double s);

// Whether a row can show in the closed view rectangle min-max.
bool LineInView(const TLineRow& row, const TAcadPoint& min, const TAcadPoint& max);
bool CircleInView(const TCircleRow& row, const TAcadPoint& min, const TAcadPoint& max);
bool ArcInView(const TArcRow& row, const TAcadPoint& min, const TAcadPoint& max);
bool TextInView(const TTextRow& row, const TAcadPoint& min, const TAcadPoint& max);

// The end angle an arc row is drawn with. Rows are never changed by drawing.
inline double DrawnArcEnd(const TArcRow& row) {
    return ArcEndThroughZero(row.st, row.ed);
}

// Which rows a redraw of a slot visits.
enum class Culling : std::uint8_t { None, RowsInView };               // only rows that can show
enum class Thinning : std::uint8_t { None, EveryFifthRowAndNoText };  // rows 0, 5, 10 ... no text

// One view drawn into one canvas: the canvas and its size in pixels, the
// drawing area it shows (its centre, and its width and height in drawing
// units; the share dispScale of the canvas it fills), the pen width, and
// which rows are visited. The canvas pixel of the view centre is
// (pixelWidth div 2, pixelHeight div 2).
struct ViewFrame {
    Canvas& canvas;
    int pixelWidth = 0;
    int pixelHeight = 0;
    TAcadPoint centre;
    double worldWidth = 0;
    double worldHeight = 0;
    double dispScale = kDefaultDispScale;
    int penWidth = 1;
    Culling culling = Culling::None;
    Thinning thinning = Thinning::None;

    // The frame of a canvas of the given size showing `view`, every row visited.
    static ViewFrame Of(Canvas& canvas, int pixelWidth, int pixelHeight, const ViewState& view,
                        double dispScale) {
        return {canvas, pixelWidth, pixelHeight, view.centre, view.width, view.height, dispScale};
    }
    TPixel CentrePixel() const { return selvane::CentrePixel(pixelWidth, pixelHeight); }
};

// The colours of a comparison slot's rows: matched rows (checked) and the others.
struct ComparisonColours {
    TColor matched = kMatchedColour;
    TColor unmatched = kUnmatchedColour2;
};

// The colours the window shows slot 1 or 2 in.
inline ComparisonColours ComparisonColoursOf(int slot) {
    return {kMatchedColour, slot == 1 ? kUnmatchedColour1 : kUnmatchedColour2};
}

// The model tables of a freshly loaded drawing, each primitive in its own
// pen colour (the background colour turned into its opposite). Every row on
// a visible layer: the frame's culling and thinning are not used; layers are
// looked up in the model's LayerTable.
void DrawModel(const DrawingModel& model, const ViewFrame& frame, TColor background);

// The tables of slot 1 or 2 in the comparison colours. Each slot's rows are
// looked up in that slot's own layer table; the frame says which rows are
// visited.
void DrawCompared(const CompareSlots& slots, int slot, const ViewFrame& frame,
                  const ComparisonColours& colours);

// The tables of slot 1 or 2 as DrawModel draws a freshly loaded drawing: each
// row in its own colour, with DrawModel's row filters, but culled and thinned
// as DrawCompared. The views are redrawn with it until the loaded pair has
// been compared, since before that no row is marked as matched.
void DrawLoaded(const CompareSlots& slots, int slot, const ViewFrame& frame, TColor background);

// The difference the navigation shows, drawn over a view so that it stands
// out from its neighbours at any zoom: a halo in a colour no drawing is
// shown in (azure), a dark gap and the row itself in `colour`, several pixels
// wide and solid; a text is framed.
// `kind` is a DiffKind, `row` the row in that kind's slot table; a row
// outside the table draws nothing.
inline constexpr TColor kHighlightHaloColour = 0xFFA040;
inline constexpr int kHighlightHaloWidth = 9;
inline constexpr int kHighlightGapWidth = 5;
inline constexpr int kHighlightWidth = 3;
void DrawHighlighted(const DrawingSlot& slot, int kind, std::size_t row, const ViewFrame& frame,
                     TColor colour);
// The drawing box of that row (a text's as estimated for culling); false for
// a row outside the table or a box that is not finite.
bool RowBox(const DrawingSlot& slot, int kind, std::size_t row, TExtents& box);

// Which drawings the overlay shows: both, or one of them (the blink's turns).
enum class OverlayLayers : std::uint8_t { Both, Drawing1, Drawing2 };

// A moved primitive's place in drawing 1 and its partner's in drawing 2.
struct Connector {
    TAcadPoint from;
    TAcadPoint to;
};

// A row of one slot (1 or 2) by DiffKind and its row in that kind's table.
struct SlotRow {
    int slot = 0;
    int kind = 0;
    std::size_t row = 0;
};

// Both slots in one view at the frame's transform. Compared: matched rows
// grey, drawing 1's own red, drawing 2's own cyan (kOverlayColour2), the
// `quiet` rows (equivalent differences) in kEquivalentColour, and on top of
// them a thin solid connector for each moved pair (kConnectorColour), in every
// blink turn so that the eye can follow the move; not yet compared: each row
// in its own colour, as DrawLoaded, and no connectors.
void DrawOverlay(const CompareSlots& slots, const ViewFrame& frame, OverlayLayers layers,
                 bool compared, TColor background, const std::vector<Connector>& connectors = {},
                 const std::vector<SlotRow>& quiet = {});

}  // namespace selvane
