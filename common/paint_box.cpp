#include "common/paint_box.h"

#include <QPaintEvent>
#include <QPainter>

namespace ct {

PaintBox::PaintBox(int width, int height, QWidget* parent)
    : QWidget(parent), canvas_(width, height) {
  // The canvas covers every pixel of the box, so nothing behind it needs painting first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(width, height);
}

void PaintBox::setBoxSize(int width, int height) {
  canvas_.setSize(width, height);
  setFixedSize(canvas_.width(), canvas_.height());
}

void PaintBox::present() {
  repaint();
}

void PaintBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect(), canvas_.image(), event->rect());
}

}  // namespace ct
