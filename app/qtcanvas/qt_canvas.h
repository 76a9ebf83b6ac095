// The canvas over a QImage (32 bits a pixel): what the window shows and what
// pictures are written from.
//
// One-pixel lines, arcs, rectangles and pixels are written straight into the
// image: QPainter's line stroker costs about a microsecond a line, too much
// for a million rows, and doing it here gives exact control of the end pixel
// and of the xor and not-xor modes. Wide pens and text go through QPainter
// (raster operations for the xor modes, which are true bitwise operations
// on 32-bit images).
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "render/arc_points.h"
#include "render/canvas.h"

namespace selvane {

// The installed face used for text: "IPAGothic" when present, else another
// face that covers Japanese, else another CJK face, else the default face.
// Never a face that is not installed.
QString JapaneseFace();

QColor ToQColor(TColor colour);
TColor FromQColor(const QColor& colour);

class QtCanvas : public Canvas {
  public:
    // The image must outlive the canvas; other than 32-bit formats are
    // converted to RGB32 first.
    explicit QtCanvas(QImage& image);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    // Lets go of the image (ends QPainter's work on it): call it before the
    // image is shown, copied or saved. Drawing again later is fine.
    void Flush();
    QImage& Image();

    TColor PenColor() const override { return penColor_; }
    void SetPenColor(TColor colour) override;
    int PenWidth() const override { return penWidth_; }
    void SetPenWidth(int width) override;
    TPenStyle PenStyle() const override { return penStyle_; }
    void SetPenStyle(TPenStyle style) override;
    TPenMode PenMode() const override { return penMode_; }
    void SetPenMode(TPenMode mode) override;
    TBrushStyle BrushStyle() const override { return brushStyle_; }
    void SetBrushStyle(TBrushStyle style) override { brushStyle_ = style; }
    TColor BrushColor() const override { return brushColor_; }
    void SetBrushColor(TColor colour) override { brushColor_ = colour; }

    void Rectangle(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetPixel(int x, int y, TColor colour) override;
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;

    TFontDescription Font() const override { return font_; }
    void SetFont(const TFontDescription& font) override;
    TColor FontColor() const override { return fontColor_; }
    void SetFontColor(TColor colour) override { fontColor_ = colour; }
    void TextOut(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;

    // One-pixel line on the pixels, without QPainter; the end pixel is left
    // out. Dashes start at the start pixel.
    void PixelLine(int x0, int y0, int x1, int y1);

  private:
    // Renderers make a font per text and give the old one back after it; the
    // few sizes of a drawing are kept built.
    struct BuiltFont {
        TFontDescription description;
        QFont font;
        QFontMetricsF metrics;
    };
    struct Pattern {
        std::array<bool, 24> on{};
        int length = 0;  // 0: solid
    };

    bool Thin() const { return penWidth_ <= 1; }
    // PixelLine with the dash pattern at `phase` on the start pixel; gives
    // the phase for a line that goes on from the end pixel.
    int PixelLineFrom(int x0, int y0, int x1, int y1, int phase);
    void Begin();       // painter active with the pen
    void EndPainter();  // before writing pixels directly
    void ApplyPen();
    void FillDirect(int x1, int y1, int x2, int y2, std::uint32_t rgb);
    const BuiltFont& QtFont();  // the font for font_, built on first use

    QImage& image_;
    QPainter painter_;
    bool penApplied_ = false;
    QPoint position_;
    int chainPhase_ = 0;  // the dash phase a LineTo goes on with, 0 after MoveTo

    TColor penColor_ = 0;
    std::uint32_t penRgb_ = 0;  // the pen colour as the image stores it
    int penWidth_ = 1;
    TPenStyle penStyle_ = TPenStyle::Solid;
    Pattern pattern_;
    TPenMode penMode_ = TPenMode::Copy;
    TBrushStyle brushStyle_ = TBrushStyle::Solid;
    TColor brushColor_ = 0xFFFFFF;

    TFontDescription font_;
    TColor fontColor_ = 0;
    std::vector<BuiltFont> fonts_;  // most recently used last
    const BuiltFont* current_ = nullptr;

    ArcPolylineBuffer arc_;
    std::vector<QPointF> arcPoints_;
};

}  // namespace selvane
