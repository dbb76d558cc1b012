#include "desktop/common/paint_box.h"

#include <QPaintEvent>
#include <QPainter>

#include "common/ui/colours.h"

namespace ct {

QImage imageView(const Image& picture) {
  return QImage(reinterpret_cast<const uchar*>(picture.data()), picture.width(), picture.height(),
                static_cast<qsizetype>(picture.width()) * 4, QImage::Format_RGB32);
}

PaintBox::PaintBox(int width, int height, QWidget* parent) : QWidget(parent) {
  // The canvas covers every pixel of the box, so nothing behind it needs painting first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(width, height);
}

void PaintBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (canvas_ == nullptr) {
    painter.fillRect(event->rect(), QColor::fromRgb(clWindow));
    return;
  }
  painter.drawImage(event->rect(), imageView(canvas_->image()), event->rect());
}

}  // namespace ct
