// A view widget as the view controller sees it.
#pragma once

#include "app/window/drawing_view.h"
#include "app/window/view_controller.h"

namespace selvane {

class QtViewImage : public ViewImage {
  public:
    explicit QtViewImage(DrawingView* view) : view_(view) {}
    int Width() const override { return view_->width(); }
    int Height() const override { return view_->height(); }
    Canvas& ImageCanvas() override { return view_->ImageCanvas(); }
    void Changed() override { view_->update(); }

  private:
    DrawingView* view_;
};

}  // namespace selvane
