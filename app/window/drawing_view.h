// One view image (Image1 / Image2): shows its picture, follows the pointer
// with a cross-hair cursor and hands mouse and drop events to the window.
#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "app/qtcanvas/qt_canvas.h"

namespace selvane {

class DrawingView : public QWidget {
    Q_OBJECT
  public:
    explicit DrawingView(QWidget* parent = nullptr);

    ~DrawingView() override;

    // The picture the view shows, with everything drawn so far.
    const QImage& Picture();
    // A canvas on the picture; valid until the picture is replaced.
    Canvas& ImageCanvas();
    // A new picture of the widget's size, all black.
    void ClearPicture();
    // Takes a copy of an off-screen bitmap as the picture.
    void SetPicture(const QImage& image);
    // Gives the picture the widget's size (the content is redrawn after).
    void FitPictureToSize();
    // A line shown over the middle of the view, outside its picture (a
    // drawing that could not be read); empty shows none.
    void SetNotice(const QString& text);
    QString Notice() const { return notice_; }

  Q_SIGNALS:
    void MouseDown(Qt::MouseButton button, int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(Qt::MouseButton button, int x, int y);
    void FilesDropped(const QStringList& files);
    // The picture was replaced (a load, a new size): nothing drawn in xor on
    // the old one, such as the cross-hair, is on it any more.
    void PictureReplaced();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void ReleaseCanvas();

    QImage picture_;
    std::unique_ptr<QtCanvas> canvas_;
    QString notice_;
};

}  // namespace selvane
