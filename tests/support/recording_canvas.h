// A canvas that draws nothing and records every call, for tests of the
// renderers and of the window logic. Text widths are made up from the font:
// each code point is as wide as the font's width (half its height when the
// width is 0), so that alignment arithmetic can be checked exactly.
#pragma once

#include <string>
#include <vector>

#include "render/canvas.h"

namespace selvane {

struct CanvasCall {
    std::string op;  // the method name without "Set": "MoveTo", "PenColor", "Arc" ...
    std::vector<long long> args;
    std::string text;  // TextOut text, Font face
    friend bool operator==(const CanvasCall&, const CanvasCall&) = default;
};

// "Arc 1 2 3 4 5 6 7 8", "TextOut 3 4 abc", "Font IPAGothic 12 5 900".
std::string ToString(const CanvasCall& call);

class RecordingCanvas : public Canvas {
  public:
    RecordingCanvas();

    std::vector<CanvasCall> calls;

    // The recorded calls as strings, optionally only those whose op is listed.
    std::vector<std::string> Log() const;
    std::vector<std::string> Log(const std::vector<std::string>& ops) const;
    void Clear() { calls.clear(); }

    TColor PenColor() const override { return penColor_; }
    void SetPenColor(TColor colour) override;
    int PenWidth() const override { return penWidth_; }
    void SetPenWidth(int width) override;
    TPenStyle PenStyle() const override { return penStyle_; }
    void SetPenStyle(TPenStyle style) override;
    TPenMode PenMode() const override { return penMode_; }
    void SetPenMode(TPenMode mode) override;
    TBrushStyle BrushStyle() const override { return brushStyle_; }
    void SetBrushStyle(TBrushStyle style) override;
    TColor BrushColor() const override { return brushColor_; }
    void SetBrushColor(TColor colour) override;

    void Rectangle(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetPixel(int x, int y, TColor colour) override;
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;

    TFontDescription Font() const override { return font_; }
    void SetFont(const TFontDescription& font) override;
    TColor FontColor() const override { return fontColor_; }
    void SetFontColor(TColor colour) override;
    void TextOut(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;

  private:
    void Record(std::string op, std::vector<long long> args, std::string text = {});

    TColor penColor_ = 0;
    int penWidth_ = 1;
    TPenStyle penStyle_ = TPenStyle::Solid;
    TPenMode penMode_ = TPenMode::Copy;
    TBrushStyle brushStyle_ = TBrushStyle::Solid;
    TColor brushColor_ = 0xFFFFFF;
    TFontDescription font_;
    TColor fontColor_ = 0;
};

}  // namespace selvane
