// Writing one text row: special-character codes, a font sized for the current
// scale, the alignment offsets, MTEXT line by line.
#pragma once

#include <string>
#include <string_view>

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

// Writes one text row. a10 and a11 are pt10 and pt11 relative to the view
// centre; pt11 is the stored point (the MTEXT direction). Draws nothing when
// the cell height comes out at one pixel or less. The canvas's font is given
// back afterwards.
void DrawTextItem(Canvas& canvas, TPixel centrePixel, std::string_view text, double s,
                  const TAcadPoint& a10, const TAcadPoint& a11, int16 code72, int16 code73,
                  double code40, double code41, double code50, double spacing, TColor colour,
                  int16 code71, bool mtflag, const TAcadPoint& pt11);

}  // namespace selvane
