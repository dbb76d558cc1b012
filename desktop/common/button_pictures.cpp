#include "desktop/common/button_pictures.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>

namespace ct {

namespace {

QImage blankPicture() {
  QImage picture(kButtonPictureSize, kButtonPictureSize, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  return picture;
}

QPointF pointOf(const PicturePoint& point) {
  return {point.x, point.y};
}

QRectF boxOf(const PictureShape& shape) {
  return {pointOf(shape.points[0]), QSizeF(shape.points[1].x, shape.points[1].y)};
}

void drawShape(QPainter& painter, const PictureShape& shape) {
  painter.setRenderHint(QPainter::Antialiasing, shape.antialiased);
  if (shape.pen) {
    QPen pen(QColor::fromRgb(*shape.pen), shape.penWidth);
    if (shape.roundPen) {
      pen.setCapStyle(Qt::RoundCap);
      pen.setJoinStyle(Qt::RoundJoin);
    }
    painter.setPen(pen);
  } else {
    painter.setPen(Qt::NoPen);
  }
  painter.setBrush(shape.brush ? QBrush(QColor::fromRgb(*shape.brush)) : QBrush(Qt::NoBrush));
  switch (shape.kind) {
    case PictureShapeKind::Path: {
      QPainterPath path;
      path.moveTo(pointOf(shape.points[0]));
      for (std::size_t i = 1; i < shape.pointCount; ++i)
        path.lineTo(pointOf(shape.points[i]));
      painter.drawPath(path);
      break;
    }
    case PictureShapeKind::Polygon: {
      QPolygonF polygon;
      for (const PicturePoint& point : shape.usedPoints())
        polygon << pointOf(point);
      painter.drawPolygon(polygon);
      break;
    }
    case PictureShapeKind::Ellipse:
      painter.drawEllipse(boxOf(shape));
      break;
    case PictureShapeKind::Rectangle:
      if (shape.antialiased) {
        painter.drawRect(boxOf(shape));
      } else {
        painter.drawRect(boxOf(shape).toRect());
      }
      break;
  }
}

}  // namespace

QImage pictureImage(ButtonPicture picture) {
  QImage image = blankPicture();
  QPainter painter(&image);
  for (const PictureShape& shape : ButtonPictureShapes(picture))
    drawShape(painter, shape);
  return image;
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

QIcon buttonIcon(ButtonPicture picture) {
  if (picture == ButtonPicture::None) return {};
  const QImage image = pictureImage(picture);
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal);
  icon.addPixmap(QPixmap::fromImage(greyedPicture(image)), QIcon::Disabled);
  return icon;
}

}  // namespace ct
