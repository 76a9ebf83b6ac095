/*
 * Keeps one raster picture and paints it unscaled from the widget's top left corner, and turns
 * mouse and drop events into signals in widget pixels. Drawing goes through a canvas made on
 * demand over that picture; it is flushed before the picture is shown and released before the
 * picture is replaced. Each replacement emits PictureReplaced, after which a caller must ask
 * ImageCanvas for a new canvas.
 */
#include "app/window/drawing_view.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace selvane {
namespace {

// Links to remote places are left out, and missing data gives an empty list, which both drag
// handlers take as nothing to accept.
QStringList LocalFiles(const QMimeData* mime) {
    QStringList files;
    if (!mime || !mime->hasUrls()) return files;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    return files;
}

}  // namespace

DrawingView::DrawingView(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);  // the cross-hair follows the pointer without a button
    setAcceptDrops(true);
    // Qt no longer erases the background before a paint, so paintEvent has to cover the whole
    // widget itself; its black fill does that where the picture is smaller.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click gives the view the keyboard, so that the window's zoom keys
    // are not typed into a file field.
    setFocusPolicy(Qt::ClickFocus);
    ClearPicture();
}

DrawingView::~DrawingView() {
    ReleaseCanvas();
}

void DrawingView::ReleaseCanvas() {
    // The canvas paints on picture_, so what it still holds back has to reach the picture before
    // either of them goes.
    if (canvas_) canvas_->Flush();
    canvas_.reset();
}

const QImage& DrawingView::Picture() {
    if (canvas_) canvas_->Flush();
    return picture_;
}

Canvas& DrawingView::ImageCanvas() {
    if (!canvas_) canvas_ = std::make_unique<QtCanvas>(picture_);
    return *canvas_;
}

void DrawingView::ClearPicture() {
    ReleaseCanvas();
    // A side of 0 would give a null image, on which nothing can be painted.
    picture_ = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
    picture_.fill(Qt::black);
    update();
    Q_EMIT PictureReplaced();
}

void DrawingView::SetPicture(const QImage& image) {
    ReleaseCanvas();
    picture_ = image.convertToFormat(QImage::Format_RGB32);
    update();
    Q_EMIT PictureReplaced();
}

void DrawingView::FitPictureToSize() {
    if (picture_.width() == width() && picture_.height() == height()) return;
    ClearPicture();
}

void DrawingView::SetNotice(const QString& text) {
    if (notice_ == text) return;
    notice_ = text;
    update();
}

void DrawingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, Picture());
    if (notice_.isEmpty()) return;
    QFont big = font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    painter.setFont(big);
    painter.setPen(QColor(0xFF, 0x60, 0x60));
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, notice_);
}

void DrawingView::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Q_EMIT MouseDown(event->button(), p.x(), p.y());
}

void DrawingView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Q_EMIT MouseMove(p.x(), p.y());
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Q_EMIT MouseUp(event->button(), p.x(), p.y());
}

void DrawingView::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void DrawingView::dropEvent(QDropEvent* event) {
    const QStringList files = LocalFiles(event->mimeData());
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    Q_EMIT FilesDropped(files);
}

}  // namespace selvane
