/*
 * Draws one text row, single-line or MTEXT, onto a canvas. Position and direction come from the
 * row's points and codes, the font size from the text height and the view scale, and the alignment
 * from the width measured in that font. WriteAt then turns the resulting offset with the text and
 * converts the corner to a pixel. DrawTextItem does not replace the %% and \U+ codes itself, so
 * ReplaceTextCodes has to be applied to the ink's text beforehand.
 */
#include "render/text_renderer.h"

#include <cerrno>
#include <cmath>
#include <vector>

#include "geometry/geometry.h"
#include "text/iconv_converter.h"
#include "text/mtext_codes.h"
#include "text/replace_all.h"
#include "text/utf8.h"

namespace selvane {

namespace {

// The CP932 length of a UTF-8 text, with one byte for each character the code
// page lacks and for each broken sequence.
int ConvertedLength(IconvConverter& toCp932, std::string_view utf8) {
    // The converter is reused between calls, so state left by an earlier text must be cleared
    // first.
    toCp932.Reset();
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    int bytes = 0;
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t r = toCp932.Convert(in, inLeft, out, outLeft);
        // Counted before the result is checked, because a call that fails may already have
        // converted the characters ahead of the failure.
        bytes += static_cast<int>(sizeof buffer - outLeft);
        // E2BIG only means that the buffer is full: the input pointer has advanced, and the next
        // pass goes on from there with an empty buffer.
        if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        const std::size_t skip = Utf8CharLength(std::string_view(in, inLeft), 0);
        in += skip;
        inLeft -= skip;
        ++bytes;
    }
    return bytes;
}

// Without iconv's CP932 table: ASCII one byte, everything else two.
int EstimateCp932Length(std::string_view utf8) {
    int bytes = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = Utf8CharLength(utf8, i);
        bytes += n == 1 ? 1 : 2;
        i += n;
    }
    return bytes;
}

// Pixel values are rounded to the nearest integer, halves to even (rint
// follows the default rounding mode).
long double Round(long double v) {
    return std::rint(v);
}

inline constexpr long double kDegree = 0.017453292519943295769L;

// Writes `text` with the anchor moved by the offset (hx, vy) (hundredths of a
// pixel), turned by theta degrees.
void WriteAt(Canvas& canvas, TPixel centrePixel, double s, const TAcadPoint& anchor,
             long double theta, long double hx, long double vy, std::string_view text) {
    const long double c = std::cos(theta * kDegree);
    const long double sn = std::sin(theta * kDegree);
    const long double rx = hx * c - vy * sn;
    const long double ry = hx * sn + vy * c;
    // The offset is in hundredths of a pixel and s is drawing units per pixel, hence s / 100. A
    // positive vy moves the corner up from the anchor, before turning.
    const TAcadPoint corner{anchor.x + rx * s / 100, anchor.y + ry * s / 100, anchor.z};
    const TPixel p = WorldToPixel(corner, centrePixel, s);
    canvas.TextOut(p.X, p.Y, text);
}

}  // namespace

std::string ReplaceTextCodes(std::string_view text, TextCodeVariant variant) {
    std::string s(text);
    const std::string_view diameter = variant == TextCodeVariant::Drawing1View ? "φ" : "Φ";
    if (s.find("%%") != std::string::npos) {
        ReplaceAll(s, "%%C", diameter);
        ReplaceAll(s, "%%c", diameter);
        ReplaceAll(s, "%%D", "°");
        ReplaceAll(s, "%%d", "°");
        ReplaceAll(s, "%%P", "±");
        ReplaceAll(s, "%%p", "±");
        // Runs after the letter codes; "50%%%" becomes "50%".
        ReplaceAll(s, "%%%", "%");
    }
    if (s.find("\\U+") != std::string::npos) {
        ReplaceAll(s, "\\U+25A1", "□");
        ReplaceAll(s, "\\U+2205", diameter);
    }
    return s;
}

// Each thread opens its converter once and keeps it. "Φ50" gives 4 by either path: two bytes for
// the sign and one for each digit.
int Cp932ByteLength(std::string_view utf8) {
    thread_local IconvConverter toCp932("CP932", "UTF-8");
    return toCp932.ok() ? ConvertedLength(toCp932, utf8) : EstimateCp932Length(utf8);
}

// The early returns come before the canvas is touched. After drawing, the font is restored, but
// the font colour and the clear brush style stay set.
template <class Text>
void DrawTextItem(const RowFrame& frame, const Text& row, const TextInk& ink) {
    Canvas& canvas = frame.canvas;
    const TPixel centrePixel = frame.centrePixel;
    const double s = frame.s;
    const std::string_view text = ink.text;
    const TAcadPoint a10 = RelativeToCentre(row.pt10, frame.centre);
    const TAcadPoint a11 = RelativeToCentre(row.pt11, frame.centre);
    const TAcadPoint& pt11 = row.pt11;  // the stored point: the MTEXT direction
    const int16 code72 = row.code72;
    const int16 code73 = row.code73;
    const int16 code71 = row.code71;
    const double code40 = row.code40;
    const bool mtflag = row.mtflag;
    TAcadPoint anchor;
    long double theta = 0;  // degrees
    if (mtflag) {
        anchor = a10;
        // The direction is a vector, so the view centre must not be subtracted from it; a zero
        // vector leaves the text horizontal.
        if (pt11.x != 0 || pt11.y != 0) theta = AngleOf(TAcadPoint{}, pt11) * kRadToDeg;
    } else {
        const bool atInsertion = (code72 == 0 || code72 == 3 || code72 == 5) && code73 == 0;
        anchor = atInsertion ? a10 : a11;
        theta = row.code50;
    }

    // With code40 = 2.5 and s = 0.05 the text is 50 pixels high, so m is 65 and so is the font
    // height. The width is then 20 for MTEXT, or 25 for a plain text with code41 = 1.
    const long double m = static_cast<long double>(code40) / s * 1.3L;
    const long double hpx = Round(m);
    if (!(hpx > 1)) return;  // too small to read (or not a number)
    if (hpx > kPixelLimit) return;

    long double wpx;
    if (mtflag) {
        wpx = Round(m * 0.51L * 0.8L * 0.75L);
    } else if (code72 == 5) {
        const int n = Cp932ByteLength(text);
        // Spreads the distance between the two points over the bytes: 200 pixels and 4 bytes give
        // 200 * 0.8 / 4 = 40. An empty text would divide by zero.
        wpx = n > 0 ? Round(Distance2D(a10, a11) / s * 0.8L / n) : 0;
    } else {
        wpx = Round(m * 0.51L * row.code41 * 0.75L);
    }
    // Negated so that a NaN also ends up as 0 before the cast to int.
    if (!(std::fabs(wpx) <= kPixelLimit)) wpx = 0;
    // The escapement is in tenths of a degree: 30 degrees become 300.
    const long double e = Round(theta * 10);

    const TFontDescription previous = canvas.Font();
    TFontDescription font;
    font.face = previous.face;
    font.height = static_cast<int>(hpx);
    font.width = static_cast<int>(wpx);
    font.escapement = std::fabs(e) <= kPixelLimit ? static_cast<int>(e) : 0;
    // Must precede the TextWidth calls below, which measure in the current font.
    canvas.SetFont(font);
    if (canvas.FontColor() != ink.colour) canvas.SetFontColor(ink.colour);
    if (canvas.BrushStyle() != TBrushStyle::Clear) canvas.SetBrushStyle(TBrushStyle::Clear);

    // Font height in hundredths of a pixel, the unit of tw and of WriteAt's offsets; 65 pixels
    // give u = 6500 and middle = 3055.
    const long double u = 100 * hpx;
    const long double middle = u / 2 - 0.03L * u;
    if (!mtflag) {
        const long double tw = 100.0L * canvas.TextWidth(text);
        long double hx = 0;
        if (code72 == 1 || code72 == 4) hx = -tw / 2;
        if (code72 == 2) hx = -tw;
        long double vy;
        switch (code73) {
            case 0:
                vy = code72 == 4 ? middle : 0.855L * u;
                break;
            case 1:
                vy = 0.994L * u;
                break;
            case 2:
                vy = middle;
                break;
            case 3:
                vy = 0.086L * u;
                break;
            default:
                vy = u;
                break;
        }
        WriteAt(canvas, centrePixel, s, anchor, theta, hx, vy, text);
    } else {
        const long double L = static_cast<long double>(code40) * 1.7L * ink.lineSpacing;
        std::vector<std::string> lines;
        SplitMTextLines(text, lines);
        const long double c = static_cast<long double>(lines.size());
        if (lines.size() > 1) {
            long double shift = 0;
            // Raises the first line so that the block is centred on the anchor: three lines move
            // up by L, which puts the second one on it.
            if (code71 >= 4 && code71 <= 6) shift = (c - 1) * L / 2;
            if (code71 >= 7 && code71 <= 9) shift = c * L;
            if (shift != 0) {
                const double up = static_cast<double>((theta + 90) * kDegree);
                anchor = PolarPoint(anchor, up, static_cast<double>(shift));
            }
        }
        const long double rad = theta * kDegree;
        for (const std::string& line : lines) {
            const std::string clean = StripMTextCodes(line);
            // Measured per line and without its codes, so each line is centred or right-aligned on
            // its own.
            const long double tw = 100.0L * canvas.TextWidth(clean);
            long double hx = 0;
            if (code71 == 2 || code71 == 5 || code71 == 8) hx = -tw / 2;
            if (code71 == 3 || code71 == 6 || code71 == 9) hx = -tw;
            long double vy = 0.086L * u;
            if (code71 >= 4 && code71 <= 6) vy = middle;
            if (code71 >= 7 && code71 <= 9) vy = 0.855L * u;
            WriteAt(canvas, centrePixel, s, anchor, theta, hx, vy, clean);
            // Steps one line spacing at right angles to the text: straight down at 0 degrees, to
            // the right at 90.
            anchor.x += std::sin(rad) * L;
            anchor.y -= std::cos(rad) * L;
        }
    }
    canvas.SetFont(previous);
}

// The template body is visible only here, so another row type needs its own instantiation to link.
template void DrawTextItem(const RowFrame&, const TTextBlk&, const TextInk&);
template void DrawTextItem(const RowFrame&, const TTextRow&, const TextInk&);

}  // namespace selvane
