/*
 * Renders a comparison of two drawings off screen and writes it as PNG. WriteComparisonPicture
 * checks the size, has OverlayPicture or ComparisonPicture draw, and hands the image to
 * WritePictureFile. Both kinds of picture take their view from FittedView, so the two drawings are
 * shown at matching places. The overlay also classes the differences and turns the classes into
 * connectors and quiet rows for the renderer. A picture that could not be allocated comes back
 * null and becomes an error text.
 */
#include "app/qtcanvas/comparison_picture.h"

#include <QFile>
#include <QPainter>
#include <algorithm>

#include "app/qtcanvas/picture_file.h"
#include "app/qtcanvas/qt_canvas.h"
#include "compare/diff_lists.h"
#include "render/renderer.h"
#include "render/view.h"

namespace selvane {

namespace {

QImage DrawView(const CompareSlots& slots, int slot, const ViewState& view, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull()) return image;
    QtCanvas canvas(image);
    FillCanvas(canvas, w, h, kBackgroundColour);
    DrawCompared(slots, slot, ViewFrame::Of(canvas, w, h, view, kDefaultDispScale),
                 ComparisonColoursOf(slot));
    // Ends any open painter before the image is handed out.
    canvas.Flush();
    return image;
}

// Both views show drawing 2's fitted view; an empty drawing 2 would show
// nothing at all, so drawing 1's is taken then.
ViewState FittedView(const CompareSlots& slots) {
    // Extents that have shrunk to one point count as empty.
    const DrawingSlot& fit = (slots.Drawing2.Extents.min == slots.Drawing2.Extents.max)
                                 ? slots.Drawing1
                                 : slots.Drawing2;
    return ViewOfExtents(fit.Extents.min, fit.Extents.max);
}

}  // namespace

std::vector<Connector> MovedConnectors(const CompareSlots& slots, const DiffClasses& classes) {
    std::vector<Connector> connectors;
    // The lists are parallel: classes.drawing1[i] describes Drawing1Diffs[i]. Unequal sizes would
    // make the indexing below run past an end.
    if (classes.drawing1.size() != slots.Drawing1Diffs.size() ||
        classes.drawing2.size() != slots.Drawing2Diffs.size())
        return connectors;
    for (std::size_t i = 0; i < classes.drawing1.size(); ++i) {
        const DiffClassing& c = classes.drawing1[i];
        // A partner is an index into Drawing2Diffs. The negative test has to come before the cast,
        // which would turn -1 into a huge number.
        if (c.cls != DiffClass::Moved || c.partner < 0 ||
            static_cast<std::size_t>(c.partner) >= slots.Drawing2Diffs.size())
            continue;
        connectors.push_back({slots.Drawing1Diffs[i].pt,
                              slots.Drawing2Diffs[static_cast<std::size_t>(c.partner)].pt});
    }
    return connectors;
}

std::vector<SlotRow> EquivalentRows(const CompareSlots& slots, const DiffClasses& classes) {
    std::vector<SlotRow> rows;
    if (classes.drawing1.size() != slots.Drawing1Diffs.size() ||
        classes.drawing2.size() != slots.Drawing2Diffs.size())
        return rows;
    auto add = [&](int slot, const std::vector<DiffClassing>& cs,
                   const std::vector<TDiffAry>& diffs) {
        // A difference's number counts differences; its table row is looked up.
        const std::vector<std::size_t> tableRows =
            DiffRows(slot == 1 ? slots.Drawing1 : slots.Drawing2);
        // One table row is needed per difference. If the counts disagree this drawing adds
        // nothing, while the other one still can.
        if (tableRows.size() != diffs.size()) return;
        for (std::size_t i = 0; i < cs.size(); ++i)
            if (cs[i].cls == DiffClass::Equivalent)
                rows.push_back({slot, diffs[i].typ, tableRows[i]});
    };
    add(1, classes.drawing1, slots.Drawing1Diffs);
    add(2, classes.drawing2, slots.Drawing2Diffs);
    return rows;
}

QImage OverlayPicture(const CompareSlots& slots, QSize size) {
    const int w = std::max(1, size.width());
    const int h = std::max(1, size.height());
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull()) return image;
    QtCanvas canvas(image);
    FillCanvas(canvas, w, h, kBackgroundColour);
    // Classed once, because the connectors and the equivalent rows must come from the same
    // classes.
    const DiffClasses classes = ClassifyDiffs(slots);
    DrawOverlay(slots, ViewFrame::Of(canvas, w, h, FittedView(slots), kDefaultDispScale),
                OverlayLayers::Both, true, kBackgroundColour, MovedConnectors(slots, classes),
                EquivalentRows(slots, classes));
    canvas.Flush();
    return image;
}

QImage ComparisonPicture(const CompareSlots& slots, QSize size) {
    // The smallest width, kViewGap + 2 = 6, leaves one pixel for each view.
    const int width = std::max(size.width(), kViewGap + 2);
    const int height = std::max(1, size.height());
    // An odd pixel goes to the right view: a width of 801 gives 398 on the left, the gap of 4, and
    // 399 on the right.
    const int leftWidth = (width - kViewGap) / 2;
    const int rightWidth = width - kViewGap - leftWidth;
    const ViewState view = FittedView(slots);

    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull()) return picture;  // no memory for it
    // This grey stays visible in the gap, as the views are painted over the rest.
    picture.fill(QColor(0x40, 0x40, 0x40));
    QPainter painter(&picture);
    painter.drawImage(0, 0, DrawView(slots, 1, view, leftWidth, height));
    painter.drawImage(leftWidth + kViewGap, 0, DrawView(slots, 2, view, rightWidth, height));
    painter.end();
    return picture;
}

bool WriteComparisonPicture(const CompareSlots& slots, QSize size, const std::string& path,
                            std::string& error, bool overlay) {
    // Checked here because the drawing functions raise a too small size without a word, and the
    // file would then not have the size asked for.
    if (size.width() < kViewGap + 2 || size.height() < 1 || size.width() > 20000 ||
        size.height() > 20000) {
        error = "picture size out of range (from " + std::to_string(kViewGap + 2) +
                "x1 to 20000x20000)";
        return false;
    }
    const QImage picture = overlay ? OverlayPicture(slots, size) : ComparisonPicture(slots, size);
    if (picture.isNull()) {
        error = "not enough memory for a picture of " + std::to_string(size.width()) + "x" +
                std::to_string(size.height());
        return false;
    }
    return WritePictureFile(picture, "png", QFile::decodeName(path.c_str()), error);
}

}  // namespace selvane
