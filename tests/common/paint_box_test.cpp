// The paint box shows its canvas: what was drawn last, also after a repaint.
#include "common/paint_box.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include "common/colours.h"

namespace {

// Grabbing renders the widget itself, so the image is what the box paints. The conversion matters
// because QImages of different formats compare unequal.
QImage shownImage(ct::PaintBox& box) {
  return box.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(PaintBox, ShowsWhatWasDrawnOnItsCanvasAfterEveryRepaint) {
  ct::PaintBox box(8, 6);
  EXPECT_EQ(box.size(), QSize(8, 6));
  box.canvas().setPenColor(ct::clNavy);
  box.canvas().setBrushColor(ct::clTeal);
  box.canvas().rectangle(1, 1, 6, 5);
  box.present();
  // The second round shows that painting leaves the canvas intact.
  for (int repaint = 0; repaint < 2; ++repaint) {
    const QImage shown = shownImage(box);
    ASSERT_EQ(shown.size(), QSize(8, 6));
    EXPECT_EQ(shown, box.canvas().image()) << "repaint " << repaint;
    // One pixel each of the outline, the filled inside and the untouched background.
    EXPECT_EQ(shown.pixel(1, 1), ct::clNavy);
    EXPECT_EQ(shown.pixel(2, 2), ct::clTeal);
    EXPECT_EQ(shown.pixel(7, 5), ct::clWindow);
  }
}

TEST(PaintBox, SetBoxSizeResizesTheBoxAndItsCanvasTogether) {
  ct::PaintBox box(4, 4);
  box.canvas().setPenColor(ct::clRed);
  box.canvas().rectangle(0, 0, 4, 4);
  box.setBoxSize(250, 200);
  EXPECT_EQ(box.size(), QSize(250, 200));
  // Equal minimum and maximum keep a layout from stretching the box away from its canvas.
  EXPECT_EQ(box.minimumSize(), box.maximumSize());
  EXPECT_EQ(box.canvas().width(), 250);
  EXPECT_EQ(box.canvas().height(), 200);
  const QImage shown = shownImage(box);
  // The old drawing survives the resize, and the added area has the window colour.
  EXPECT_EQ(shown.pixel(0, 0), ct::clRed);
  EXPECT_EQ(shown.pixel(249, 199), ct::clWindow);
}

}  // namespace
