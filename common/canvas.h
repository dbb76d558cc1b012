// The canvas of a paint box: an off-screen picture of the box with the drawing operations
// the charts use (pen, brush, font, rectangle, ellipse, move-to, line-to, text-out), each
// clipped to the box. It is pure pixels and needs no window, so a test can check what a
// chart drew; a paint box only shows the picture.
//
// Pixel rules, as the charts expect them: a rectangle or ellipse given by two corners in
// either order covers the columns from the smaller x to the larger x - 1 and the rows from
// the smaller y to the larger y - 1, outlined one pixel wide in the pen colour and filled
// with the brush colour; a line runs from the current point up to, not including, its end
// point, which becomes the current point; text stands with its top left corner at the
// given point on a background of the brush colour.
#pragma once

#include <optional>
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRgb>
#include <QString>

namespace ct {

class Canvas {
 public:
  // A box of the given size, all of it in the window colour; pen black one pixel wide,
  // brush in the window colour, the window's default font, current point (0, 0).
  Canvas(int width, int height);

  // Resizes the box. The picture is reallocated only when the size changes; pixels
  // where the old and new box overlap are kept, new area is in the window colour.
  void setSize(int width, int height);
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  const QImage& image() const { return image_; }
  QRgb pixel(int x, int y) const { return image_.pixel(x, y); }

  void setPenColor(QRgb color) { penColor_ = opaque(color); }
  QRgb penColor() const { return penColor_; }
  // Lines are stamped with a width x width square; outlines of rectangles and ellipses
  // stay one pixel wide, as the charts draw them only with a one-pixel pen.
  void setPenWidth(int width) { penWidth_ = width < 1 ? 1 : width; }
  int penWidth() const { return penWidth_; }
  void setBrushColor(QRgb color) { brushColor_ = opaque(color); }
  QRgb brushColor() const { return brushColor_; }
  void setFontName(const QString& face);
  void setFontBold(bool bold);

  void rectangle(int x1, int y1, int x2, int y2);
  void ellipse(int x1, int y1, int x2, int y2);
  void moveTo(int x, int y);
  void lineTo(int x, int y);
  void textOut(int x, int y, const QString& text);

  // The first step of every full chart: a rectangle from (0, 0) to the window's outer
  // width and height with a window-colour brush, outlined in the pen colour in force.
  // The whole box turns to the window colour and of the outline only the top row and
  // the left column fall inside the box. The brush stays in the window colour.
  void clear(int windowWidth, int windowHeight);

 private:
  static constexpr QRgb opaque(QRgb color) { return color | 0xff000000u; }

  // Each drawing operation takes the picture's pixels once (detaching a picture shared
  // with a copy) and then writes rows directly: a chart fills thousands of rows.
  void beginDrawing() {
    pixels_ = reinterpret_cast<QRgb*>(image_.bits());
    stride_ = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  }
  QRgb* row(int y) { return pixels_ + y * stride_; }
  // Fills columns from..to (both included) of row y with a colour, clipped to the box.
  void fillSpan(long long y, long long from, long long to, QRgb color);
  // One pixel of a line, widened to the pen's width.
  void plotPen(long long x, long long y);
  const QFontMetrics& fontMetrics();
  const QImage& textCell(const QString& text);

  struct TextCell {
    QString face;
    bool bold;
    QRgb brush;
    QString text;
    QImage cell;
  };

  QImage image_;
  QRgb* pixels_ = nullptr;
  qsizetype stride_ = 0;
  QRgb penColor_;
  int penWidth_ = 1;
  QRgb brushColor_;
  int currentX_ = 0;
  int currentY_ = 0;
  QString fontName_;
  bool fontBold_ = false;
  // Built on the first text after a change of face or style, not for every text.
  std::optional<QFont> font_;
  std::optional<QFontMetrics> fontMetrics_;
  std::vector<TextCell> textCells_;
};

}  // namespace ct
