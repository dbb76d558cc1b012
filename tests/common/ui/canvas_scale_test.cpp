// A canvas for a HiDPI screen: every shape at scale s is its scale-1 picture with each pixel
// an s x s block, texts are asked for at the device resolution and placed on the scaled
// grid, and a change of scale draws the same picture anew from the canvas's record.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "common/ui/canvas.h"
#include "common/ui/colours.h"
#include "tests/support/block_text_rasterizer.h"

namespace {

using ct::Canvas;
using ct::Image;

// True when `scaled` is `plain` with every pixel a scale x scale block.
::testing::AssertionResult IsEnlarged(const Image& scaled, const Image& plain, int scale) {
  if (scaled.width() != plain.width() * scale || scaled.height() != plain.height() * scale)
    return ::testing::AssertionFailure() << "sizes differ";
  for (int y = 0; y < scaled.height(); ++y) {
    for (int x = 0; x < scaled.width(); ++x) {
      if (scaled.pixel(x, y) != plain.pixel(x / scale, y / scale))
        return ::testing::AssertionFailure() << "device pixel " << x << ", " << y;
    }
  }
  return ::testing::AssertionSuccess();
}

// Random shapes of every kind, partly outside the box, with pens of 1 and 3 pixels.
void DrawShapes(Canvas& canvas, std::uint64_t seed) {
  ct::RandomSource source(seed);
  const auto coordinate = [&source] { return static_cast<int>(source.below(60)) - 10; };
  canvas.setPenColor(ct::clNavy);
  canvas.setBrushColor(ct::clTeal);
  for (int shape = 0; shape < 40; ++shape) {
    const int x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
    canvas.setPenWidth(shape % 5 == 0 ? 3 : 1);
    switch (shape % 4) {
      case 0:
        canvas.rectangle(x1, y1, x2, y2);
        break;
      case 1:
        canvas.ellipse(x1, y1, x2, y2);
        break;
      default:
        canvas.moveTo(x1, y1);
        canvas.lineTo(x2, y2);
    }
    if (shape == 20) canvas.clear(642, 559);
    canvas.setPenColor(shape % 3 == 0 ? ct::clRed : ct::clNavy);
  }
}

class CanvasScale : public ::testing::TestWithParam<int> {};

TEST_P(CanvasScale, ShapesAreTheirPlainPictureInBlocks) {
  const int scale = GetParam();
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Canvas plain(40, 30);
    Canvas scaled(40, 30, nullptr, scale);
    DrawShapes(plain, seed);
    DrawShapes(scaled, seed);
    ASSERT_TRUE(IsEnlarged(scaled.image(), plain.image(), scale)) << "seed " << seed;
    EXPECT_EQ(scaled.pixel(7, 9), plain.pixel(7, 9));
  }
}

TEST_P(CanvasScale, ChangingTheScaleDrawsThePictureAnew) {
  const int scale = GetParam();
  Canvas direct(40, 30, nullptr, scale);
  Canvas changed(40, 30);
  DrawShapes(direct, 7);
  DrawShapes(changed, 7);
  changed.setScale(scale);
  EXPECT_EQ(changed.image(), direct.image());
  // And the drawing goes on from the same state at the new scale.
  for (Canvas* canvas : {&direct, &changed}) {
    canvas->lineTo(35, 2);
    canvas->rectangle(3, 3, 12, 9);
  }
  EXPECT_EQ(changed.image(), direct.image());
  Canvas plain(40, 30);
  DrawShapes(plain, 7);
  plain.lineTo(35, 2);
  plain.rectangle(3, 3, 12, 9);
  changed.setScale(1);
  EXPECT_EQ(changed.image(), plain.image());
}

INSTANTIATE_TEST_SUITE_P(Scales, CanvasScale, ::testing::Values(2, 3));

TEST(CanvasScale, TextsAreAskedForAtTheDeviceResolution) {
  ct::testing::BlockTextRasterizer text;
  Canvas plain(60, 30, &text);
  Canvas scaled(60, 30, &text, 2);
  for (Canvas* canvas : {&plain, &scaled}) {
    canvas->setFontName("Times New Roman");
    canvas->setFontBold(true);
    canvas->textOut(5, 4, "M");
  }
  ASSERT_EQ(text.heights, (std::vector<int>{11, 22}));
  // The cell's top left corner on the scaled grid: the block's ink from (5 * 2 + 1, 4 * 2 + 3).
  EXPECT_EQ(scaled.image().pixel(11, 11), ct::clWindowText);
  EXPECT_EQ(scaled.image().pixel(10, 11), ct::clWindow);
  EXPECT_EQ(plain.image().pixel(6, 7), ct::clWindowText);
}

TEST(CanvasScale, ARecordTooLongToKeepEnlargesThePixelsInstead) {
  Canvas canvas(20, 20);
  canvas.setPenColor(ct::clNavy);
  for (int i = 0; i < 5000; ++i) {
    canvas.moveTo(i % 20, 0);
    canvas.lineTo(i % 20, 1 + i % 19);
  }
  const Image plain = canvas.image();
  canvas.setScale(2);
  EXPECT_TRUE(IsEnlarged(canvas.image(), plain, 2));
  // A clearing starts the record afresh: from then on the picture is drawn anew again.
  canvas.clear(642, 559);
  canvas.ellipse(2, 2, 15, 11);
  Canvas direct(20, 20, nullptr, 3);
  direct.setPenColor(ct::clNavy);
  direct.moveTo(19, 0);
  direct.clear(642, 559);
  direct.ellipse(2, 2, 15, 11);
  canvas.setScale(3);
  EXPECT_EQ(canvas.image(), direct.image());
}

}  // namespace
