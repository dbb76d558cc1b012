#include "common/button_pictures.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

namespace ct {

namespace {

QImage blankPicture() {
  QImage picture(kButtonPictureSize, kButtonPictureSize, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  return picture;
}

QIcon iconOf(const QImage& picture) {
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(picture), QIcon::Normal);
  icon.addPixmap(QPixmap::fromImage(greyedPicture(picture)), QIcon::Disabled);
  return icon;
}

}  // namespace

QImage checkMarkPicture() {
  QImage picture = blankPicture();
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath stroke;
  stroke.moveTo(3.0, 9.5);
  stroke.lineTo(7.0, 13.5);
  stroke.lineTo(15.0, 4.0);
  // A dark green rim under a bright green stroke.
  painter.setPen(QPen(QColor(0, 96, 0), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(stroke);
  painter.setPen(QPen(QColor(0, 192, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(stroke);
  return picture;
}

QImage openDoorPicture() {
  QImage picture = blankPicture();
  QPainter painter(&picture);
  // The lamp above the door.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0, 96, 0), 1.0));
  painter.setBrush(QColor(0, 224, 0));
  painter.drawEllipse(QRectF(7.5, 0.5, 5.0, 4.0));
  // The door frame with the dark doorway, then the door leaf swung open towards the
  // viewer on its left hinge.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QColor(0, 0, 0));
  painter.setBrush(QColor(48, 48, 48));
  painter.drawRect(6, 6, 9, 11);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(176, 112, 48));
  const QPolygonF leaf{QPointF(6.5, 6.5), QPointF(2.5, 8.5), QPointF(2.5, 17.5),
                       QPointF(6.5, 17.5)};
  painter.drawPolygon(leaf);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 224, 96));
  painter.drawRect(QRectF(3.5, 12.0, 1.0, 1.5));  // the door knob
  return picture;
}

QImage greyedPicture(const QImage& picture) {
  const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
  QImage greyed = blankPicture();
  // The white edge first, one pixel down and right; the grey shape then covers it
  // wherever the two overlap. The shape keeps its light and dark parts in a narrow band
  // of greys, so a greyed door still shows its frame and leaf.
  for (int y = 0; y + 1 < source.height(); ++y) {
    for (int x = 0; x + 1 < source.width(); ++x) {
      const int alpha = qAlpha(source.pixel(x, y));
      if (alpha > 0) greyed.setPixelColor(x + 1, y + 1, QColor(255, 255, 255, alpha));
    }
  }
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      const QRgb pixel = source.pixel(x, y);
      if (qAlpha(pixel) == 0) continue;
      const int grey = 112 + qGray(pixel) / 3;
      greyed.setPixelColor(x, y, QColor(grey, grey, grey, qAlpha(pixel)));
    }
  }
  return greyed;
}

QIcon startButtonIcon() {
  return iconOf(checkMarkPicture());
}

QIcon endButtonIcon() {
  return iconOf(openDoorPicture());
}

}  // namespace ct
