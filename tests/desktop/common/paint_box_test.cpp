// The paint box shows its canvas's picture: what was drawn last, also after a repaint.
#include "desktop/common/paint_box.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include "common/ui/canvas.h"
#include "common/ui/colours.h"

namespace {

// Grabs the widget's rendered picture and compares it with the canvas or with single colours.
// Converting to RGB32 fixes the pixel format, so whole images can be compared with ==.
QImage shownImage(ct::PaintBox& box) {
  return box.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(PaintBox, ShowsWhatWasDrawnOnItsCanvasAfterEveryRepaint) {
  ct::Canvas canvas(8, 6);
  ct::PaintBox box(8, 6);
  box.showCanvas(&canvas);
  EXPECT_EQ(box.size(), QSize(8, 6));
  // Equal limits mean that a layout cannot stretch or shrink the box.
  EXPECT_EQ(box.minimumSize(), box.maximumSize());
  canvas.setPenColor(ct::clNavy);
  canvas.setBrushColor(ct::clTeal);
  canvas.rectangle(1, 1, 6, 5);
  // The second pass would catch a picture that is lost or altered by being painted.
  for (int repaint = 0; repaint < 2; ++repaint) {
    box.repaint();
    const QImage shown = shownImage(box);
    ASSERT_EQ(shown.size(), QSize(8, 6));
    EXPECT_EQ(shown, ct::imageView(canvas.image())) << "repaint " << repaint;
    // (1, 1) is the rectangle's corner in the pen colour, (2, 2) its filling, and (7, 5) lies
    // outside it and keeps the background.
    EXPECT_EQ(shown.pixel(1, 1), ct::clNavy);
    EXPECT_EQ(shown.pixel(2, 2), ct::clTeal);
    EXPECT_EQ(shown.pixel(7, 5), ct::clWindow);
  }
}

TEST(PaintBox, ShowsTheWindowColourUntilItHasACanvas) {
  ct::PaintBox box(5, 4);
  const QImage shown = shownImage(box);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(shown.pixel(x, y), ct::clWindow);
  }
}

}  // namespace
