// One view image (Image1 / Image2): shows its picture, follows the pointer
// with a cross-hair cursor and hands mouse and drop events to the window.
#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>

namespace selvane {

class DrawingView : public QWidget {
    Q_OBJECT
  public:
    explicit DrawingView(QWidget* parent = nullptr);

    // The picture the view shows; it always has the widget's size.
    QImage& Picture() { return picture_; }
    const QImage& Picture() const { return picture_; }
    // A new picture of the widget's size, all black.
    void ClearPicture();
    // Takes a copy of an off-screen bitmap as the picture.
    void SetPicture(const QImage& image);
    // Gives the picture the widget's size (the content is redrawn after).
    void FitPictureToSize();

  Q_SIGNALS:
    void MouseDown(Qt::MouseButton button, int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(Qt::MouseButton button, int x, int y);
    void FilesDropped(const QStringList& files);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QImage picture_;
};

}  // namespace selvane
