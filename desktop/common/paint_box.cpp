#include "desktop/common/paint_box.h"

#include <QContextMenuEvent>
#include <QPaintEvent>
#include <QPainter>

#include "common/ui/colours.h"

namespace ct {

QImage imageView(const Image& picture, int scale) {
  QImage view(reinterpret_cast<const uchar*>(picture.data()), picture.width(), picture.height(),
              static_cast<qsizetype>(picture.width()) * 4, QImage::Format_RGB32);
  view.setDevicePixelRatio(scale);
  return view;
}

PaintBox::PaintBox(int width, int height, QWidget* parent) : QWidget(parent) {
  // The canvas covers every pixel of the box, so nothing behind it needs painting first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(width, height);
  // A click gives the box the focus (Tab still passes it by), so the menu key opens its menu.
  setFocusPolicy(Qt::ClickFocus);
}

QImage PaintBox::picture() const {
  if (canvas_ == nullptr) return {};
  return imageView(canvas_->image(), canvas_->scale()).copy();
}

void PaintBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (canvas_ == nullptr) {
    painter.fillRect(event->rect(), QColor::fromRgb(clWindow));
    return;
  }
  const int scale = canvas_->scale();
  const QRect area = event->rect();
  painter.drawImage(area, imageView(canvas_->image(), scale),
                    QRect(area.topLeft() * scale, area.size() * scale));
}

void PaintBox::contextMenuEvent(QContextMenuEvent* event) {
  emit menuRequested(event->globalPos());
}

}  // namespace ct
