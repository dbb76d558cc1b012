// A paint box: a fixed-size area of a window that shows the picture of its canvas. The
// charts draw on the canvas; a repaint shows what was drawn last, so the charts survive
// being covered and uncovered, and present() shows new drawing at once, also while a
// long job keeps the window from handling its messages.
#pragma once

#include <QWidget>

#include "common/canvas.h"

class QPaintEvent;

namespace ct {

class PaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit PaintBox(int width, int height, QWidget* parent = nullptr);

  Canvas& canvas() { return canvas_; }
  const Canvas& canvas() const { return canvas_; }

  // Sets the box's width and height: the widget and its canvas together.
  void setBoxSize(int width, int height);

  // Repaints the box now rather than when the window next handles its messages.
  void present();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Canvas canvas_;
};

}  // namespace ct
