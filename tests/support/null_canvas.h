// A canvas that draws nothing, for the fuzz targets and the render benchmark:
// it keeps the state the renderers read back and counts the drawing calls.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string_view>

#include "render/canvas.h"

namespace selvane {

// Draws nothing; keeps the state the renderers read back.
class NullCanvas : public Canvas {
  public:
    TColor PenColor() const override { return penColor_; }
    void SetPenColor(TColor c) override { penColor_ = c; }
    int PenWidth() const override { return penWidth_; }
    void SetPenWidth(int w) override { penWidth_ = w; }
    TPenStyle PenStyle() const override { return penStyle_; }
    void SetPenStyle(TPenStyle s) override { penStyle_ = s; }
    TPenMode PenMode() const override { return penMode_; }
    void SetPenMode(TPenMode m) override { penMode_ = m; }
    TBrushStyle BrushStyle() const override { return brushStyle_; }
    void SetBrushStyle(TBrushStyle s) override { brushStyle_ = s; }
    TColor BrushColor() const override { return brushColor_; }
    void SetBrushColor(TColor c) override { brushColor_ = c; }
    void Rectangle(int, int, int, int) override { ++calls; }
    void MoveTo(int, int) override { ++calls; }
    void LineTo(int, int) override { ++calls; }
    void SetPixel(int, int, TColor) override { ++calls; }
    void Arc(int, int, int, int, int, int, int, int) override { ++calls; }
    TFontDescription Font() const override { return font_; }
    void SetFont(const TFontDescription& f) override { font_ = f; }
    TColor FontColor() const override { return fontColor_; }
    void SetFontColor(TColor c) override { fontColor_ = c; }
    void TextOut(int, int, std::string_view) override { ++calls; }
    // Each code point as wide as half the cell, as a real font roughly is.
    int TextWidth(std::string_view text) override {
        long long points = 0;
        for (const char c : text) points += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        const long long cell = std::max(1, font_.width > 0 ? font_.width : font_.height / 2);
        return static_cast<int>(std::min<long long>(points * cell, INT_MAX / 2));
    }

    std::size_t calls = 0;

  private:
    TColor penColor_ = 0, brushColor_ = 0, fontColor_ = 0;
    int penWidth_ = 1;
    TPenStyle penStyle_ = TPenStyle::Solid;
    TPenMode penMode_ = TPenMode::Copy;
    TBrushStyle brushStyle_ = TBrushStyle::Solid;
    TFontDescription font_;
};

}  // namespace selvane
