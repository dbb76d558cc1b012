// Text on the canvas with the desktop's rasterizer: the text's cell takes the brush colour
// and the glyphs are drawn into it in the default text colour.
#include <QColor>
#include <QFontMetrics>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include "common/ui/canvas.h"
#include "common/ui/colours.h"
#include "common/ui/font_faces.h"
#include "desktop/common/qt_fonts.h"
#include "desktop/common/qt_text_rasterizer.h"

namespace {

// The smallest rectangle holding every pixel that is not the window colour.
QRect drawnArea(const ct::Canvas& canvas) {
  QRect area;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (canvas.pixel(x, y) != ct::clWindow) area |= QRect(x, y, 1, 1);
    }
  }
  return area;
}

int darkPixels(const ct::Canvas& canvas, const QRect& area) {
  int dark = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x)
      dark += qGray(canvas.pixel(x, y)) < 96;
  }
  return dark;
}

class CanvasText : public testing::Test {
 protected:
  CanvasText() : canvas_(120, 30, &text_) {
    canvas_.setFontName("Times New Roman");
    canvas_.setFontBold(true);
    canvas_.setBrushColor(ct::clYellow);
  }

  // The cell of a text in the charts' font: advance wide, font height tall.
  static QRect cellOf(int x, int y, const char* text) {
    const QFontMetrics metrics(ct::windowsFont("Times New Roman", ct::kDefaultFontPixels, true));
    return {x, y, metrics.horizontalAdvance(QString::fromUtf8(text)), metrics.height()};
  }

  ct::QtTextRasterizer text_;
  ct::Canvas canvas_;
};

TEST_F(CanvasText, FillsItsCellWithTheBrushAndDrawsDarkGlyphsInside) {
  const char* text = "Mean Scores";
  canvas_.textOut(5, 4, text);
  const QRect cell = cellOf(5, 4, text);
  ASSERT_GT(cell.width(), 30);
  ASSERT_GE(cell.height(), 11);
  EXPECT_EQ(drawnArea(canvas_), cell);
  EXPECT_EQ(canvas_.pixel(cell.left(), cell.top()), ct::clYellow);
  EXPECT_EQ(canvas_.pixel(cell.right(), cell.bottom()), ct::clYellow);
  EXPECT_GT(darkPixels(canvas_, cell), 40);
  // Text leaves the pen and the current point alone.
  EXPECT_EQ(canvas_.penColor(), ct::clBlack);
}

TEST_F(CanvasText, BoldGlyphsAreHeavierThanRegularOnes) {
  canvas_.setBrushColor(ct::clWindow);
  canvas_.textOut(0, 0, "100");
  const int bold = darkPixels(canvas_, QRect(0, 0, 120, 30));
  canvas_.clear(642, 559);
  canvas_.setPenColor(ct::clWindow);
  canvas_.clear(642, 559);
  canvas_.setFontBold(false);
  canvas_.textOut(0, 0, "100");
  const int regular = darkPixels(canvas_, QRect(0, 0, 120, 30));
  EXPECT_GT(regular, 5);
  EXPECT_GT(bold, regular);
}

TEST_F(CanvasText, TextPartlyOutsideTheBoxIsClipped) {
  canvas_.textOut(100, 20, "Distribution of population");
  const QRect cell = cellOf(100, 20, "Distribution of population");
  EXPECT_EQ(drawnArea(canvas_), cell.intersected(QRect(0, 0, 120, 30)));
  canvas_.textOut(-5000, 100000, "M");
  EXPECT_EQ(drawnArea(canvas_), cell.intersected(QRect(0, 0, 120, 30)));
}

}  // namespace
