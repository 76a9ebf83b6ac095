/*
 * Draws lines, boxes, arcs and text into a 32-bit QImage by two routes. One-pixel lines, solid
 * fills and single pixels are written straight into the image's memory; wide strokes and text go
 * through a QPainter. The direct writers call EndPainter before touching the bits, and Begin
 * reopens the painter and applies the pen again when it is next needed. The pen setters just
 * record values and clear penApplied_, so a change costs nothing until something is drawn. Call
 * Flush or Image before reading the pixels.
 */
#include "app/qtcanvas/qt_canvas.h"

#include <QFontDatabase>
#include <QHash>
#include <QPen>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace selvane {

namespace {

// These must agree with PutPixel, or wide strokes from the painter and thin ones written directly
// would combine differently with what lies below. NotXor is the destination xor the inverted
// colour in both.
QPainter::CompositionMode ModeOf(TPenMode mode) {
    switch (mode) {
        case TPenMode::Xor:
            return QPainter::RasterOp_SourceXorDestination;
        case TPenMode::NotXor:
            return QPainter::RasterOp_NotSourceXorDestination;
        case TPenMode::Copy:
            break;
    }
    return QPainter::CompositionMode_Source;
}

// The usual cosmetic pen patterns in pixels: on, off, on, off ...
std::vector<int> DashRuns(TPenStyle style) {
    // Each list has an even number of runs, so a pattern starts on and ends off and can repeat
    // without two runs merging. SetPenStyle unrolls it into one flag per pixel, 24 at most here; a
    // longer pattern needs that much room in pattern_.on.
    switch (style) {
        case TPenStyle::Dash:
            return {18, 6};
        case TPenStyle::Dot:
            return {3, 3};
        case TPenStyle::DashDot:
            return {9, 6, 3, 6};
        case TPenStyle::DashDotDot:
            return {9, 3, 3, 3, 3, 3};
        case TPenStyle::Solid:
            break;
    }
    return {};
}

// TColor has red in its lowest byte, the image has blue there: 0x0000FF, pure red, becomes
// 0xFF0000. The top byte comes out zero, which lets the xor modes leave alpha alone.
std::uint32_t ImageRgb(TColor colour) {
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

constexpr std::uint32_t kOpaque = 0xFF000000u;

// One pixel in a pen mode; the alpha byte stays opaque.
template <TPenMode M>
inline void PutPixel(std::uint32_t* pixel, std::uint32_t rgb) {
    // In both xor modes, drawing the same pixel twice restores it. Callers therefore take care to
    // hit each pixel of a shape once.
    if constexpr (M == TPenMode::Copy) {
        *pixel = kOpaque | rgb;
    } else if constexpr (M == TPenMode::Xor) {
        *pixel ^= rgb;
    } else {
        *pixel ^= rgb ^ 0x00FFFFFFu;
    }
}

// A one-pixel line prepared for walking along its major axis.
struct LineWalk {
    // The image's first pixel; the stride counts pixels, not bytes.
    std::uint32_t* bits = nullptr;
    long long stride = 0;
    bool xMajor = true;
    long long a0 = 0, b0 = 0;  // start, major and minor coordinate
    int sa = 1, sb = 1;        // their directions
    long long bLimit = 0;      // the image's size along the minor axis
    // First and last step to walk, both included.
    long long kFirst = 0, kLast = 0;
    long long q = 0, r = 0, den = 1, twoMinor = 0;  // minor offset q, remainder r / den
    std::uint32_t rgb = 0;
    const bool* pattern = nullptr;
    int patternLength = 0;
    // Index into the pattern at step kFirst.
    int phase = 0;
};

// Draws the prepared steps with integer arithmetic. Mode and dashing are template parameters, so
// they are settled outside the inner loop. The walk is taken by value because r and phase change
// on the way.
template <TPenMode M, bool Dashed>
void Walk(LineWalk w) {
    // Offsets into the pixels rather than pointers: off the image they are
    // only counted, never used.
    const long long stepA = w.xMajor ? w.sa : w.sa * w.stride;
    const long long stepB = w.xMajor ? w.sb * w.stride : w.sb;
    long long a = w.a0 + w.sa * w.kFirst;
    long long b = w.b0 + w.sb * w.q;
    long long at = w.xMajor ? b * w.stride + a : a * w.stride + b;
    for (long long k = w.kFirst; k <= w.kLast; ++k) {
        // The major axis was clipped beforehand, the minor one is tested here. With sb = 1, a b of
        // -3 is still on its way in and the walk goes on, while b == bLimit ends it; with sb = -1
        // the two sides swap.
        if (b >= 0 && b < w.bLimit) {
            if (!Dashed || w.pattern[w.phase]) PutPixel<M>(w.bits + at, w.rgb);
        } else if ((w.sb > 0) == (b >= w.bLimit)) {
            break;  // left the image for good
        }
        at += stepA;
        // The minor length is at most the major one, so twoMinor <= den and a single subtraction
        // brings r back below den.
        w.r += w.twoMinor;
        if (w.r >= w.den) {
            w.r -= w.den;
            b += w.sb;
            at += stepB;
        }
        if (Dashed && ++w.phase == w.patternLength) w.phase = 0;
    }
}

// Cell height (ascent plus descent) per pixel of font size, per face.
double CellPerPixelSize(const QString& face) {
    // Shared by all canvases, as the ratio depends on the face alone. It is measured at 100 pixels
    // to keep rounding small, and the floor of 0.5 keeps the later division from producing huge
    // fonts.
    static QHash<QString, double> cache;
    auto it = cache.find(face);
    if (it != cache.end()) return *it;
    QFont probe(face);
    probe.setPixelSize(100);
    const double ratio = std::max(0.5, QFontMetricsF(probe).height() / 100);
    cache.insert(face, ratio);
    return ratio;
}

QString FaceForJapanese() {
    const QStringList families = QFontDatabase::families();
    if (families.contains(QStringLiteral("IPAGothic"))) return QStringLiteral("IPAGothic");
    // Japanese faces come first, then those of other systems that share many of the characters.
    // Within one system a Gothic or Sans face wins at once; otherwise the first family found is
    // taken.
    for (QFontDatabase::WritingSystem ws :
         {QFontDatabase::Japanese, QFontDatabase::SimplifiedChinese,
          QFontDatabase::TraditionalChinese, QFontDatabase::Korean}) {
        QString candidate;
        for (const QString& family : families) {
            if (QFontDatabase::isPrivateFamily(family)) continue;
            if (!QFontDatabase::writingSystems(family).contains(ws)) continue;
            // A gothic (sans-serif) face reads best at small sizes.
            if (family.contains(QStringLiteral("Gothic")) ||
                family.contains(QStringLiteral("Sans"))) {
                return family;
            }
            if (candidate.isEmpty()) candidate = family;
        }
        if (!candidate.isEmpty()) return candidate;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

}  // namespace

QString JapaneseFace() {
    // Looked up once, at the first call, which needs the Qt GUI application to exist. Fonts added
    // later are not considered.
    static const QString face = FaceForJapanese();
    return face;
}

QColor ToQColor(TColor colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

TColor FromQColor(const QColor& colour) {
    return static_cast<TColor>(colour.red()) | static_cast<TColor>(colour.green()) << 8 |
           static_cast<TColor>(colour.blue()) << 16;
}

QtCanvas::QtCanvas(QImage& image) : image_(image) {
    const QImage::Format f = image_.format();
    // The direct writers treat a pixel as one 32-bit word, so an image in another format is
    // converted first.
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
        f != QImage::Format_ARGB32_Premultiplied) {
        image_ = image_.convertToFormat(QImage::Format_RGB32);
    }
    font_.face = JapaneseFace().toStdString();
    font_.height = 13;
}

QtCanvas::~QtCanvas() {
    Flush();
}

void QtCanvas::Flush() {
    EndPainter();
}

QImage& QtCanvas::Image() {
    Flush();
    return image_;
}

void QtCanvas::Begin() {
    // A newly begun painter has Qt's default pen and mode, so ours must be applied again even if
    // nothing was changed.
    if (!painter_.isActive()) {
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        penApplied_ = false;
    }
    if (!penApplied_) ApplyPen();
}

void QtCanvas::EndPainter() {
    if (painter_.isActive()) painter_.end();
    penApplied_ = false;
}

void QtCanvas::ApplyPen() {
    QPen pen(ToQColor(penColor_));
    const int width = std::max(penWidth_, 1);
    pen.setWidth(width);
    pen.setCapStyle(width == 1 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(width == 1 ? Qt::MiterJoin : Qt::RoundJoin);
    const std::vector<int> runs = DashRuns(penStyle_);
    if (!runs.empty()) {
        // Qt counts dashes in pen widths.
        QList<qreal> pattern;
        // A run of 18 pixels with a pen 3 wide becomes 6 pen widths, so it is still 18 pixels
        // long.
        for (int run : runs) pattern.append(static_cast<qreal>(run) / width);
        pen.setDashPattern(pattern);
    }
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    painter_.setCompositionMode(ModeOf(penMode_));
    penApplied_ = true;
}

void QtCanvas::SetPenColor(TColor colour) {
    penColor_ = colour;
    penRgb_ = ImageRgb(colour);
    penApplied_ = false;
}

void QtCanvas::SetPenWidth(int width) {
    penWidth_ = width;
    penApplied_ = false;
}

void QtCanvas::SetPenStyle(TPenStyle style) {
    penStyle_ = style;
    pattern_ = Pattern{};
    int at = 0;
    bool on = true;
    // Dot, {3, 3}, becomes on on on off off off with length 6. Solid has no runs and leaves length
    // 0, which PixelLineFrom takes as not dashed.
    for (int run : DashRuns(style)) {
        for (int i = 0; i < run; ++i) pattern_.on[at++] = on;
        on = !on;
    }
    pattern_.length = at;
    penApplied_ = false;
}

void QtCanvas::SetPenMode(TPenMode mode) {
    penMode_ = mode;
    penApplied_ = false;
}

void QtCanvas::PixelLine(int x0, int y0, int x1, int y1) {
    PixelLineFrom(x0, y0, x1, y1, 0);
}

// Draws a one-pixel line without its end pixel and returns the pattern position for a segment that
// continues from there. Leaving the end out lets joined segments share a corner without hitting it
// twice.
int QtCanvas::PixelLineFrom(int x0, int y0, int x1, int y1, int phase) {
    const long long dx = static_cast<long long>(x1) - x0;
    const long long dy = static_cast<long long>(y1) - y0;
    // The pattern moves on by one place for each pixel along the major axis,
    // drawn or not.
    const long long steps = std::max(std::llabs(dx), std::llabs(dy));
    // Worked out before any clipping, so that a segment off the image still moves the pattern on.
    // With length 6, phase 4 and 5 steps the next phase is 3.
    const int next = pattern_.length > 0 ? static_cast<int>((phase + steps) % pattern_.length) : 0;
    if (steps == 0) return next;
    const int w = image_.width();
    const int h = image_.height();
    if (w <= 0 || h <= 0) return next;

    // Step along the major axis: pixel k (0 <= k < n; the end pixel is left
    // out) sits at major a0 + sa k and minor b0 + sb round(k minor / n),
    // halves rounded up.
    LineWalk walk;
    walk.xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long n = walk.xMajor ? std::llabs(dx) : std::llabs(dy);
    const long long minor = walk.xMajor ? std::llabs(dy) : std::llabs(dx);
    walk.a0 = walk.xMajor ? x0 : y0;
    walk.b0 = walk.xMajor ? y0 : x0;
    walk.sa = (walk.xMajor ? dx : dy) > 0 ? 1 : -1;
    // A minor difference of zero gives -1 here, which does no harm: r then never reaches den and
    // the direction is not used.
    walk.sb = (walk.xMajor ? dy : dx) > 0 ? 1 : -1;
    const long long aLimit = walk.xMajor ? w : h;
    walk.bLimit = walk.xMajor ? h : w;

    // Only the steps whose major coordinate lies in the image.
    walk.kFirst = walk.sa > 0 ? std::max(0LL, -walk.a0) : std::max(0LL, walk.a0 - (aLimit - 1));
    // For a0 = -10, sa = 1, n = 50 and an image 30 wide, the steps are 10 to 39, that is pixels 0
    // to 29.
    walk.kLast = walk.sa > 0 ? std::min(n - 1, aLimit - 1 - walk.a0) : std::min(n - 1, walk.a0);
    if (walk.kFirst > walk.kLast) return next;
    // A line parallel to the major axis and beside the image has nothing to draw. A sloping one
    // may still enter, which Walk finds out.
    if (minor == 0 && (walk.b0 < 0 || walk.b0 >= walk.bLimit)) return next;

    // Placed after the early returns, so a line off the image does not cost an open painter. Past
    // this point the pixels are changed directly, which must not happen under an active one.
    EndPainter();
    walk.bits = reinterpret_cast<std::uint32_t*>(image_.bits());
    walk.stride = image_.bytesPerLine() / 4;
    // The minor offset is (2 k minor + n) / 2n, rounded down, which is k minor / n rounded with
    // halves up. For n = 4 and minor = 1, r starts at 4 of 8 and grows by 2 per step: steps 0 and
    // 1 have offset 0, steps 2 and 3 have offset 1.
    walk.den = 2 * n;
    walk.twoMinor = 2 * minor;
    if (walk.kFirst == 0) {  // the usual case: the line starts in the image
        walk.q = 0;
        walk.r = n;
    } else {
        // Starts the walk at kFirst with the same q and r that stepping from 0 would have reached,
        // so clipping does not shift the line. Both factors can come near 2^32, and twice their
        // product does not fit 64 bits.
        const __int128 num = static_cast<__int128>(2) * walk.kFirst * minor + n;
        walk.q = static_cast<long long>(num / walk.den);
        walk.r = static_cast<long long>(num % walk.den);
    }
    walk.rgb = penRgb_;
    walk.pattern = pattern_.on.data();
    walk.patternLength = pattern_.length;
    // The steps cut off before the image count for the pattern too.
    walk.phase =
        pattern_.length > 0 ? static_cast<int>((phase + walk.kFirst) % pattern_.length) : 0;

    const bool dashed = pattern_.length > 0;
    switch (penMode_) {
        case TPenMode::Copy:
            dashed ? Walk<TPenMode::Copy, true>(walk) : Walk<TPenMode::Copy, false>(walk);
            break;
        case TPenMode::Xor:
            dashed ? Walk<TPenMode::Xor, true>(walk) : Walk<TPenMode::Xor, false>(walk);
            break;
        case TPenMode::NotXor:
            dashed ? Walk<TPenMode::NotXor, true>(walk) : Walk<TPenMode::NotXor, false>(walk);
            break;
    }
    return next;
}

// Fills x1 to x2 - 1 and y1 to y2 - 1, clipped to the image, in the current pen mode. A box turned
// inside out, as a large inset can make it, draws nothing.
void QtCanvas::FillDirect(int x1, int y1, int x2, int y2, std::uint32_t rgb) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, image_.width());
    y2 = std::min(y2, image_.height());
    if (x1 >= x2 || y1 >= y2) return;
    EndPainter();
    auto* bits = reinterpret_cast<std::uint32_t*>(image_.bits());
    const long long stride = image_.bytesPerLine() / 4;
    for (int y = y1; y < y2; ++y) {
        std::uint32_t* row = bits + y * stride;
        switch (penMode_) {
            case TPenMode::Copy:
                std::fill(row + x1, row + x2, kOpaque | rgb);
                break;
            case TPenMode::Xor:
                for (int x = x1; x < x2; ++x) PutPixel<TPenMode::Xor>(row + x, rgb);
                break;
            case TPenMode::NotXor:
                for (int x = x1; x < x2; ++x) PutPixel<TPenMode::NotXor>(row + x, rgb);
                break;
        }
    }
}

void QtCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1) return;
    const int width = std::max(penWidth_, 1);
    if (brushStyle_ == TBrushStyle::Solid) {
        // The inside only, so that in the xor modes no pixel is hit twice.
        const int inset = (width + 1) / 2;
        // With a pen 1 wide, a box from 0 to 10 is filled from 1 to 8 and its outline takes 0 and
        // 9.
        FillDirect(x1 + inset, y1 + inset, x2 - inset, y2 - inset, ImageRgb(brushColor_));
    }
    // The outline runs through the outermost pixels x1 .. x2 - 1.
    if (width > 1) {
        Begin();
        // The half pixel puts the stroke's middle on pixel centres.
        painter_.drawRect(QRectF(x1 + 0.5, y1 + 0.5, x2 - x1 - 1, y2 - y1 - 1));
        return;
    }
    // Four sides would run over the same pixels here, and in the xor modes they would cancel out.
    if (x2 - x1 == 1 || y2 - y1 == 1) {  // the outline is the whole box
        FillDirect(x1, y1, x2, y2, penRgb_);
        return;
    }
    // The sides go round in one direction. Each leaves out its end pixel, which the next one
    // starts with, so each corner is drawn once.
    PixelLine(x1, y1, x2 - 1, y1);
    PixelLine(x2 - 1, y1, x2 - 1, y2 - 1);
    PixelLine(x2 - 1, y2 - 1, x1, y2 - 1);
    PixelLine(x1, y2 - 1, x1, y1);
}

// Starts a new chain: the dash pattern begins afresh here, while successive LineTo calls carry it
// on.
void QtCanvas::MoveTo(int x, int y) {
    position_ = QPoint(x, y);
    chainPhase_ = 0;
}

void QtCanvas::LineTo(int x, int y) {
    const QPoint from = position_;
    position_ = QPoint(x, y);
    if (Thin()) {
        chainPhase_ = PixelLineFrom(from.x(), from.y(), x, y, chainPhase_);
        return;
    }
    Begin();
    painter_.drawLine(QLineF(from.x() + 0.5, from.y() + 0.5, x + 0.5, y + 0.5));
}

void QtCanvas::SetPixel(int x, int y, TColor colour) {
    // Pixels outside are dropped, since the write below has no bounds of its own. The colour
    // replaces the old one whatever the pen mode.
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
    EndPainter();
    auto* bits = reinterpret_cast<std::uint32_t*>(image_.bits());
    PutPixel<TPenMode::Copy>(bits + static_cast<long long>(y) * (image_.bytesPerLine() / 4) + x,
                             ImageRgb(colour));
}

void QtCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    ScreenEllipse e;
    e.cx = (static_cast<double>(x1) + x2) / 2;
    e.cy = (static_cast<double>(y1) + y2) / 2;
    e.a = (static_cast<double>(x2) - x1) / 2;
    e.b = (static_cast<double>(y2) - y1) / 2;
    const double t0 = RadialParameter(e, x3, y3);
    // A start at 3π/2 and an end at π/2 give -π, which the next step turns into a sweep of π.
    double sweep = RadialParameter(e, x4, y4) - t0;
    // Counter-clockwise on screen; equal radials give the whole ellipse.
    if (sweep <= 0) sweep += 2 * std::numbers::pi;
    // The image is widened by this much for clipping, as a wide stroke centred just outside can
    // still reach in.
    const double margin = std::max(penWidth_, 1) + 2;
    ArcPolylines(e, t0, sweep, -margin, -margin, image_.width() + margin, image_.height() + margin,
                 0.25, arc_);
    // One dash pattern runs along the whole arc, not one per short segment.
    int phase = 0;
    for (std::size_t i = 0; i < arc_.Count(); ++i) {
        const std::size_t first = arc_.starts[i];
        const std::size_t end = arc_.End(i);
        if (Thin()) {
            auto px = [&](std::size_t k) {
                return QPoint(static_cast<int>(std::lround(arc_.points[k].x)),
                              static_cast<int>(std::lround(arc_.points[k].y)));
            };
            QPoint from = px(first);
            for (std::size_t k = first + 1; k < end; ++k) {
                const QPoint to = px(k);
                // Neighbouring points can round to the same pixel. Then `from` stays, and the next
                // segment starts where the last one ended.
                if (to == from) continue;
                phase = PixelLineFrom(from.x(), from.y(), to.x(), to.y(), phase);
                from = to;
            }
            continue;
        }
        arcPoints_.clear();
        for (std::size_t k = first; k < end; ++k) {
            arcPoints_.emplace_back(arc_.points[k].x + 0.5, arc_.points[k].y + 0.5);
        }
        Begin();
        painter_.drawPolyline(arcPoints_.data(), static_cast<int>(arcPoints_.size()));
    }
}

void QtCanvas::SetFont(const TFontDescription& font) {
    if (font == font_) return;
    font_ = font;
    // The new font is looked up or built at the next use, not here.
    current_ = nullptr;
}

// Finds or builds the Qt font for font_. The list runs from least to most recently used: a hit is
// rotated to the back, and a full list loses its front. current_ points into the list, so it is
// set after the list has been rearranged.
const QtCanvas::BuiltFont& QtCanvas::QtFont() {
    if (current_ != nullptr) return *current_;
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i].description == font_) {
            std::rotate(fonts_.begin() + static_cast<std::ptrdiff_t>(i),
                        fonts_.begin() + static_cast<std::ptrdiff_t>(i) + 1, fonts_.end());
            current_ = &fonts_.back();
            return *current_;
        }
    }
    const QString face = QString::fromStdString(font_.face);
    QFont font(face);
    // The height asked for is the cell, ascent plus descent.
    const double cell = std::max(font_.height, 1);
    // A cell of 13 in a face whose ratio is 1.17 gives 11.1, so 11 pixels. Zero would not be a
    // valid size, hence the lower bound.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(cell / CellPerPixelSize(face)))));
    if (font_.width != 0) {
        const double natural = QFontMetricsF(font).averageCharWidth();
        if (natural > 0) {
            // Qt takes the stretch in percent: a width of 6 asked for where the natural average is
            // 8 gives 75.
            const double stretch = 100.0 * std::abs(font_.width) / natural;
            font.setStretch(std::clamp(static_cast<int>(std::lround(stretch)), 1, 4000));
        }
    }
    constexpr std::size_t kKeptFonts = 32;
    if (fonts_.size() == kKeptFonts) fonts_.erase(fonts_.begin());
    fonts_.push_back({font_, font, QFontMetricsF(font)});
    current_ = &fonts_.back();
    return *current_;
}

void QtCanvas::TextOut(int x, int y, std::string_view text) {
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const BuiltFont& built = QtFont();
    const QFontMetricsF& metrics = built.metrics;
    Begin();
    // The mode, font, transform and pen changed below are undone by restore, so penApplied_ stays
    // true for the strokes that follow.
    painter_.save();
    // Text is written in its colour whatever the pen mode.
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setFont(built.font);
    // Moves the origin to the text cell's top left corner, so a rotation turns about that point.
    painter_.translate(x, y);
    // The escapement is in tenths of a degree, counter-clockwise, while Qt turns clockwise: 900
    // becomes -90.
    if (font_.escapement != 0) painter_.rotate(-font_.escapement / 10.0);
    if (brushStyle_ == TBrushStyle::Solid) {
        painter_.fillRect(QRectF(0, 0, metrics.horizontalAdvance(s), metrics.height()),
                          ToQColor(brushColor_));
    }
    painter_.setPen(ToQColor(fontColor_));
    // Qt places text by its baseline, which lies one ascent below the cell's top.
    painter_.drawText(QPointF(0, metrics.ascent()), s);
    painter_.restore();
}

int QtCanvas::TextWidth(std::string_view text) {
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Uses the same advance as the background in TextOut, rounded to whole pixels and without
    // regard to the escapement.
    return static_cast<int>(std::lround(QtFont().metrics.horizontalAdvance(s)));
}

}  // namespace selvane
