// A paint box: a fixed-size area of a window that shows the picture of a chart's canvas.
// A repaint shows what was drawn last, so the charts survive being covered and uncovered,
// and the run control's explicit repaints show new drawing at once, also while a long job
// keeps the window from handling its messages.
#pragma once

#include <QImage>
#include <QWidget>

#include "common/ui/canvas.h"
#include "common/ui/image.h"

class QPaintEvent;

namespace ct {

// The picture as a Qt image sharing its pixels (valid while the picture is unchanged).
QImage imageView(const Image& picture);

class PaintBox : public QWidget {
  Q_OBJECT

 public:
  PaintBox(int width, int height, QWidget* parent = nullptr);

  // The canvas whose picture the box shows; the canvas outlives the box's use of it.
  void showCanvas(const Canvas* canvas) { canvas_ = canvas; }
  const Canvas* canvas() const { return canvas_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const Canvas* canvas_ = nullptr;
};

}  // namespace ct
