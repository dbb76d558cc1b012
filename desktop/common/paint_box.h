// A paint box: a fixed-size area of a window that shows the picture of a chart's canvas.
// A repaint shows what was drawn last, so the charts survive being covered and uncovered,
// and the run control's explicit repaints show new drawing at once, also while a long job
// keeps the window from handling its messages. The picture may hold more device pixels than
// the box has pixels (a canvas for a HiDPI screen); it is shown at the screen's resolution.
#pragma once

#include <QImage>
#include <QWidget>

#include "common/ui/canvas.h"
#include "common/ui/image.h"

class QContextMenuEvent;
class QPaintEvent;

namespace ct {

// The picture as a Qt image sharing its pixels (valid while the picture is unchanged), with
// the device pixel ratio of the canvas's scale.
QImage imageView(const Image& picture, int scale = 1);

class PaintBox : public QWidget {
  Q_OBJECT

 public:
  PaintBox(int width, int height, QWidget* parent = nullptr);

  // The canvas whose picture the box shows; the canvas outlives the box's use of it.
  void showCanvas(const Canvas* canvas) { canvas_ = canvas; }
  const Canvas* canvas() const { return canvas_; }
  // A copy of the picture, at the canvas's device resolution.
  QImage picture() const;

 signals:
  // The user asked for the box's menu (right click, or the menu key while the box has the
  // focus), at a point on the screen.
  void menuRequested(const QPoint& globalPosition);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  const Canvas* canvas_ = nullptr;
};

}  // namespace ct
