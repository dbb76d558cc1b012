/*
 * Paints a button picture from its list of shapes and packs it into an icon with a normal and a
 * disabled look. The shapes go in order onto a transparent square through one painter, so later
 * shapes cover earlier ones. For the disabled look the finished pixels are copied into the core's
 * own image type, greyed there and copied back. A button with no picture gets an empty icon, and
 * nothing is drawn for it.
 */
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

// The second point is a size, not the opposite corner: points (2, 3) and (10, 8) give a box from
// (2, 3) to (12, 11).
QRectF boxOf(const PictureShape& shape) {
  return {pointOf(shape.points[0]), QSizeF(shape.points[1].x, shape.points[1].y)};
}

void drawShape(QPainter& painter, const PictureShape& shape) {
  // One painter serves all shapes, so hint, pen and brush are each set for every shape, absent
  // ones included; otherwise a shape would inherit those of the one before.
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

// The greyed twin is made in the core from the picture's pixels as Qt drew them.
QImage greyedPicture(const QImage& picture) {
  const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
  Image pixels(source.width(), source.height(), 0x00000000u);
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x)
      pixels.setPixel(x, y, source.pixel(x, y));
  }
  const Image greyed = GreyedPicture(pixels, 1);
  // The twin has the fixed picture size, so the source is expected to have it too, as the images
  // from pictureImage do.
  QImage twin = blankPicture();
  for (int y = 0; y < greyed.height(); ++y) {
    for (int x = 0; x < greyed.width(); ++x) {
      const Rgb pixel = greyed.pixel(x, y);
      if (qAlpha(pixel) != 0) twin.setPixelColor(x, y, QColor::fromRgba(pixel));
    }
  }
  return twin;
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
