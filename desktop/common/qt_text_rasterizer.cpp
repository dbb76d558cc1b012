/*
 * Draws a text into a cell as wide as its advance and as high as the font, then copies the pixels
 * into the canvas's image type.
 */
#include "desktop/common/qt_text_rasterizer.h"

#include <algorithm>
#include <cstring>

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>

#include "desktop/common/qt_fonts.h"

namespace ct {

Image QtTextRasterizer::rasterize(std::string_view utf8Text, const FontRequest& font, Rgb ink,
                                  Rgb background) {
  const QFont qtFont = windowsFont(font.face, font.pixelHeight, font.bold, font.italic);
  const QFontMetrics metrics(qtFont);
  const QString text = QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size()));
  QImage cell(std::max(metrics.horizontalAdvance(text), 0), std::max(metrics.height(), 0),
              QImage::Format_RGB32);
  // An empty text has no advance, so its cell is a null image that can't be painted.
  if (cell.isNull()) return {};
  cell.fill(background);
  {
    QPainter painter(&cell);
    painter.setFont(qtFont);
    painter.setPen(QColor::fromRgb(ink));
    // drawText takes the baseline, hence the ascent.
    painter.drawText(QPoint(0, metrics.ascent()), text);
  }
  Image pixels(cell.width(), cell.height(), background);
  for (int y = 0; y < cell.height(); ++y) {
    // The copy relies on Rgb having the layout of a Format_RGB32 pixel.
    std::memcpy(pixels.row(y), cell.constScanLine(y),
                static_cast<std::size_t>(cell.width()) * sizeof(Rgb));
  }
  return pixels;
}

}  // namespace ct
