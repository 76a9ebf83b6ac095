// Writing one text row: special-character codes, a font sized for the current
// scale, the alignment offsets, MTEXT line by line.
#pragma once

#include <string>
#include <string_view>

#include "model/primitive_rows.h"
#include "render/canvas.h"
#include "render/view.h"

namespace selvane {

// Drawing 1's view shows the diameter sign as the small phi, every other
// picture (drawing 2's view, a freshly loaded model) as the capital.
enum class TextCodeVariant : std::uint8_t { Drawing1View, Other };

// %%C %%c %%D %%d %%P %%p %%% and \U+25A1 \U+2205 on a copy of the text.
std::string ReplaceTextCodes(std::string_view text, TextCodeVariant variant);

// Number of bytes of the UTF-8 text in code page 932 (Shift-JIS with the
// Windows extensions). A character that code page lacks counts one byte,
// as the '?' it would be replaced with.
int Cp932ByteLength(std::string_view utf8);

// Where a row is written: the canvas, the canvas pixel of the view centre,
// the drawing point there and the drawing units per pixel.
struct RowFrame {
    Canvas& canvas;
    TPixel centrePixel;
    TAcadPoint centre;
    double s = 1;
};

// How a text row is written: its text (codes already replaced), its colour
// and the MTEXT line spacing factor.
struct TextInk {
    std::string_view text;
    TColor colour = 0;
    double lineSpacing = 1;
};

// Writes one text row at its pt10 and pt11; pt11 is also the MTEXT
// direction. Draws nothing when the cell height comes out at one pixel or
// less. The canvas's font is given back afterwards.
// For the full records (TTextBlk) and the slot rows (TTextRow).
template <class Text>
void DrawTextItem(const RowFrame& frame, const Text& row, const TextInk& ink);

}  // namespace selvane
