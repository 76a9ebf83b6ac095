// The two interactive views: cross-hair and coordinate readouts, wheel zoom
// about the pointer, middle-button pan with a thinned live preview, the rubber
// band gestures, and Pan, which centres both views on a difference and marks
// it. After every change both views show the same drawing area.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/slots.h"
#include "render/canvas.h"
#include "render/renderer.h"
#include "render/view.h"

namespace selvane {

// One view image as the controller sees it: a size and a canvas on its
// picture. Changed() asks for the picture to be shown again.
class ViewImage {
  public:
    virtual ~ViewImage() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual Canvas& ImageCanvas() = 0;
    virtual void Changed() = 0;
};

enum class MouseButton { Left, Right, Middle, Other };

// The difference the navigation showed last: the drawing whose list holds
// it (1, 2), its kind (a DiffKind) and row in that kind's slot table, and the
// point the views centred on.
struct ShownDifference {
    int which = 0;
    int kind = 0;
    std::size_t row = 0;
    TAcadPoint pt;
};

inline constexpr TColor kMarkerColour = 0x008000;
// A drag must exceed this many pixels along both axes to count as a gesture.
inline constexpr int kGestureThreshold = 10;
// The message box of Pan writes in a 10-point font: 16 pixels of cell height.
inline constexpr int kBoxFontHeight = 16;

class ViewController {
  public:
    // Draws one comparison slot into a canvas already filled black, visiting
    // the rows the culling and thinning say.
    using DrawSlot = std::function<void(int slot, Canvas& canvas, const ViewState& view, int w,
                                        int h, Culling culling, Thinning thinning)>;

    ViewController(CompareSlots& drawings, ViewImage& image1, ViewImage& image2);

    // In the overlay view 1 shows both drawings (or one, while blinking) and
    // view 2 is not shown; every gesture works on view 1 as before.
    bool overlay = false;
    OverlayLayers overlayLayers = OverlayLayers::Both;
    // The overlay's moved pairs, set once per comparison.
    std::vector<Connector> connectors;
    // The overlay's equivalent differences, drawn quietly; set with the connectors.
    std::vector<SlotRow> quietRows;

    // View states, index 0 for Image1, 1 for Image2.
    std::array<ViewState, 2> views;
    std::array<SavedView, 2> saved;
    // What the "fit" gesture of each view fits (Drawing1Extents,
    // Drawing2Extents). Loading drawing 2 sets both, as it sets both views.
    std::array<TExtents, 2> extents{};
    // The share of each image a fitted drawing fills; the loader draws at it too.
    const double dispScale = kDefaultDispScale;

    // Status panel texts (panel index, text).
    std::function<void(int, const std::string&)> status;
    // Draws a slot into a view; unless a test replaces it, DrawCompared once
    // the pair has been compared, else DrawLoaded (each row in its own colour).
    DrawSlot drawSlot;

    // v is 1 or 2 throughout, as the handlers name their views.
    void MouseDown(int v, MouseButton button, int x, int y);
    void MouseMove(int v, int x, int y);
    void MouseUp(int v, MouseButton button, int x, int y);
    // One wheel step over view v at pixel (x, y): factor 2 zooms out, 0.5 in.
    void WheelStep(int v, int x, int y, double factor);

    // After the images were resized: both redrawn with view 2's state.
    void ResizeRedraw();
    // Fills view v black and draws its slot with the given state.
    void Redraw(int v, const ViewState& state, Culling culling = Culling::RowsInView,
                Thinning thinning = Thinning::None);
    // Both views with view 1's state, nothing culled (after a comparison);
    // from here on redraws show the comparison colours.
    void RedrawBothCompared();
    // Whether redraws show the comparison colours. Until a comparison has
    // ended on the pair in the slots no row is marked as matched, so each
    // drawing keeps its own colours, as loaded; loading a drawing or starting
    // a comparison forgets the last one.
    bool ComparisonShown() const { return comparisonShown_; }
    void ForgetComparison() {
        comparisonShown_ = false;
        shown_.reset();
    }
    // The difference to keep in sight: from here on every redraw of the
    // compared views highlights it in its drawing's view and draws the
    // marker on its point in both, at any zoom or pan, until another is
    // shown or the comparison is forgotten. Set it before Pan.
    void ShowDifference(const ShownDifference& shown) { shown_ = shown; }
    const std::optional<ShownDifference>& Shown() const { return shown_; }
    // Frames the shown difference in both views with a margin around it;
    // false (nothing changes) when none is shown.
    bool ZoomToShown();
    // The keyboard's zoom: both views about their centre by `factor` (2 out,
    // 0.5 in), and both drawings fitted into both views.
    void ZoomCentre(double factor);
    void FitBoth();
    // Back to the view before the last zoom, as many steps as were zoomed
    // (the left-and-down gesture keeps its one level); false when there is
    // no earlier view.
    bool ZoomBack();
    std::size_t ZoomHistorySize() const { return zoomHistory_.size(); }
    // Centres both views on pt, marks it, and shows msg1 / msg2 in a box in
    // view 1 / view 2 when either is not empty.
    void Pan(const TAcadPoint& pt, const std::string& msg1, const std::string& msg2);

    // Panel 1: the width and height of the area view v shows.
    void ShowArea(int v);

    bool BandDragging(int v) const { return gesture_[v - 1].bandDrag; }
    bool PanDragging(int v) const { return gesture_[v - 1].panDrag; }
    bool CrosshairShown(int v) const { return gesture_[v - 1].crosshairShown; }
    void ForgetCrosshair(int v) { gesture_[v - 1].crosshairShown = false; }

  private:
    struct Gesture {
        TPixel press;
        TPixel bandCorner;
        bool bandDrag = false;
        bool panDrag = false;
        bool crosshairShown = false;
        TPixel crosshair;
        bool panGuard = false;
        bool wheelGuard = false;
    };

    ViewImage& Image(int v) { return v == 1 ? image1_ : image2_; }
    TAcadPoint PointAt(int v, TPixel pixel);
    void DrawBand(int v, TPixel from, TPixel to);
    void DrawCrosshairLines(int v, TPixel at);
    void DrawSlotInto(int v, Canvas& canvas, const ViewState& state, Culling culling,
                      Thinning thinning);
    // The shown difference over a freshly drawn view; true when its marker
    // was drawn.
    bool DrawShown(int v, Canvas& canvas, const ViewState& state);
    void DrawMarker(int v, TPixel tip);
    // Before a zoom: the state it leaves, for ZoomBack.
    void RememberZoom(const ViewState& before);
    // Both views take `state` and are redrawn with it.
    void ShowBoth(const ViewState& state, Culling culling);

    CompareSlots& slots_;
    ViewImage& image1_;
    ViewImage& image2_;
    std::array<Gesture, 2> gesture_{};
    bool comparisonShown_ = false;
    std::optional<ShownDifference> shown_;
    std::array<bool, 2> markerDrawn_{};
    std::vector<ViewState> zoomHistory_;
};

}  // namespace selvane
