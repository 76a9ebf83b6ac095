// The drawing surface the renderers write to, in pixel coordinates of one
// image. The window draws on a Qt image through it; tests record the calls.
#pragma once

#include <string>
#include <string_view>

#include "model/records.h"

namespace selvane {

enum class TPenMode : std::uint8_t { Copy = 0, Xor = 1, NotXor = 2 };
enum class TBrushStyle : std::uint8_t { Solid = 0, Clear = 1 };

// A font as the renderers create it: a cell height (ascent plus descent) in
// pixels, an average character width in pixels (0: the face's own), and an
// escapement in tenths of a degree, counter-clockwise.
struct TFontDescription {
    std::string face;
    int height = 13;
    int width = 0;
    int escapement = 0;
    friend bool operator==(const TFontDescription&, const TFontDescription&) = default;
};

class Canvas {
  public:
    virtual ~Canvas() = default;

    virtual TColor PenColor() const = 0;
    virtual void SetPenColor(TColor colour) = 0;
    virtual int PenWidth() const = 0;
    virtual void SetPenWidth(int width) = 0;
    virtual TPenStyle PenStyle() const = 0;
    virtual void SetPenStyle(TPenStyle style) = 0;
    virtual TPenMode PenMode() const = 0;
    virtual void SetPenMode(TPenMode mode) = 0;

    virtual TBrushStyle BrushStyle() const = 0;
    virtual void SetBrushStyle(TBrushStyle style) = 0;
    virtual TColor BrushColor() const = 0;
    virtual void SetBrushColor(TColor colour) = 0;

    // Outline with the pen, inside with the brush; covers x1..x2-1, y1..y2-1.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // Draws from the current position to (x, y) without the pixel (x, y).
    // A dashed pen's pattern goes on from the previous LineTo, so that a
    // chain of short lines is dashed as one; MoveTo starts it afresh.
    virtual void LineTo(int x, int y) = 0;
    // Sets one pixel, whatever the pen mode.
    virtual void SetPixel(int x, int y, TColor colour) = 0;
    // Elliptic arc in the box (x1, y1)-(x2, y2), counter-clockwise on screen
    // from the radial through (x3, y3) to the radial through (x4, y4); the
    // whole ellipse when the two radial points coincide. One dash pattern
    // runs along the whole arc.
    virtual void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;

    virtual TFontDescription Font() const = 0;
    virtual void SetFont(const TFontDescription& font) = 0;
    virtual TColor FontColor() const = 0;
    virtual void SetFontColor(TColor colour) = 0;
    // Writes UTF-8 text with the unrotated top-left corner of its cell at
    // (x, y), turned about that point by the font's escapement. With a solid
    // brush the text cell is filled first.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    virtual int TextWidth(std::string_view text) = 0;
};

}  // namespace selvane
