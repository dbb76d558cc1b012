// A canvas for a HiDPI screen or a zoomed page: at any scale every device pixel shows the
// box pixel under its centre, so a shape keeps exactly its colours and every edge lies on the
// device pixel nearest its exact place; at whole-number scales that is the scale-1 picture
// with each pixel an s x s block. Texts are asked for at the device resolution and placed on
// the same edges, and a change of scale draws the same picture anew from the canvas's record.
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "common/ui/canvas.h"
#include "common/ui/colours.h"
#include "tests/support/block_text_rasterizer.h"

namespace {

using ct::Canvas;
using ct::Image;

// The box pixel under the centre of device pixel d, worked out from the exact scale.
int BoxPixelUnder(int device, double scale) {
  return static_cast<int>(std::floor((device + 0.5) / scale));
}

// The device pixels whose centres lie inside a length of box pixels.
int DevicePixelsOf(int boxPixels, double scale) {
  return static_cast<int>(std::ceil(boxPixels * scale - 0.5));
}

// True when `scaled` holds the device pixels whose centres lie in the box, each with the
// colour of the box pixel of `plain` under its centre.
::testing::AssertionResult ShowsTheBoxPixelsUnderTheCentres(const Image& scaled, const Image& plain,
                                                            double scale) {
  const int width = DevicePixelsOf(plain.width(), scale);
  const int height = DevicePixelsOf(plain.height(), scale);
  if (scaled.width() != width || scaled.height() != height) {
    return ::testing::AssertionFailure() << "the picture is " << scaled.width() << " x "
                                         << scaled.height() << ", not " << width << " x " << height;
  }
  for (int y = 0; y < scaled.height(); ++y) {
    for (int x = 0; x < scaled.width(); ++x) {
      if (scaled.pixel(x, y) != plain.pixel(BoxPixelUnder(x, scale), BoxPixelUnder(y, scale)))
        return ::testing::AssertionFailure() << "device pixel " << x << ", " << y;
    }
  }
  return ::testing::AssertionSuccess();
}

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

// The shapes' own colours, and nothing else, at every scale.
const std::set<ct::Rgb> kShapeColours{ct::clWindow, ct::clNavy, ct::clTeal, ct::clRed};

class CanvasScale : public ::testing::TestWithParam<double> {};

TEST_P(CanvasScale, EveryDevicePixelShowsTheBoxPixelUnderItsCentre) {
  const double scale = GetParam();
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Canvas plain(40, 30);
    Canvas scaled(40, 30, nullptr, scale);
    DrawShapes(plain, seed);
    DrawShapes(scaled, seed);
    ASSERT_TRUE(ShowsTheBoxPixelsUnderTheCentres(scaled.image(), plain.image(), scale))
        << "seed " << seed;
    EXPECT_EQ(scaled.pixel(7, 9), plain.pixel(7, 9));
  }
}

TEST_P(CanvasScale, HoldsOnlyTheShapesOwnColours) {
  Canvas scaled(40, 30, nullptr, GetParam());
  DrawShapes(scaled, 3);
  const Image& picture = scaled.image();
  for (int i = 0; i < picture.width() * picture.height(); ++i)
    ASSERT_TRUE(kShapeColours.contains(picture.data()[i] | 0xff000000u)) << "device pixel " << i;
}

// Each box pixel edge x lies on the device pixel edge nearest x * scale: a rectangle's left
// outline column, drawn at box column 3, starts at the device column nearest 3 * scale.
TEST_P(CanvasScale, EdgesLieOnTheNearestDevicePixel) {
  const double scale = GetParam();
  Canvas scaled(20, 10, nullptr, scale);
  scaled.setPenColor(ct::clNavy);
  scaled.setBrushColor(ct::clTeal);
  scaled.rectangle(3, 2, 11, 7);
  const int row = static_cast<int>(std::floor(4.5 * scale));  // inside box row 4
  int first = -1;
  int last = -1;
  for (int x = 0; x < scaled.image().width(); ++x) {
    if (scaled.image().pixel(x, row) == ct::clWindow) continue;
    if (first < 0) first = x;
    last = x;
  }
  EXPECT_LE(std::abs(first - 3 * scale), 0.5) << "left edge at device column " << first;
  EXPECT_LE(std::abs(last + 1 - 11 * scale), 0.5) << "right edge at device column " << last + 1;
}

TEST_P(CanvasScale, ChangingTheScaleDrawsThePictureAnew) {
  const double scale = GetParam();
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

INSTANTIATE_TEST_SUITE_P(Scales, CanvasScale, ::testing::Values(1.0, 1.25, 1.5, 2.0, 2.75, 3.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                           // 2.75 -> "Percent275"
                           std::string name = "Percent";
                           name += std::to_string(std::lround(info.param * 100));
                           return name;
                         });

// At whole-number scales the picture is exactly the blocks of the scale-1 picture, as the
// desktop's HiDPI windows have always shown it.
TEST(CanvasScale, WholeNumberScalesAreBlocksOfThePlainPicture) {
  for (const int scale : {2, 3, 4}) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
      Canvas plain(40, 30);
      Canvas scaled(40, 30, nullptr, scale);
      DrawShapes(plain, seed);
      DrawShapes(scaled, seed);
      ASSERT_TRUE(IsEnlarged(scaled.image(), plain.image(), scale))
          << "scale " << scale << ", seed " << seed;
    }
  }
}

// A one-pixel line stays one block wide at every scale, however the blocks fall: at 1.5 the
// box columns alternate between one and two device pixels.
TEST(CanvasScale, BlocksAtOneAndAHalfAlternateBetweenOneAndTwoPixels) {
  Canvas canvas(4, 1, nullptr, 1.5);
  canvas.setPenColor(ct::clNavy);
  canvas.moveTo(1, 0);
  canvas.lineTo(2, 0);
  canvas.setPenColor(ct::clRed);
  canvas.moveTo(3, 0);
  canvas.lineTo(4, 0);
  // Box edges 0, 1, 2, 3, 4 at 0, 1.5, 3, 4.5, 6: device edges 0, 1, 3, 4, 6.
  const std::vector<ct::Rgb> expected{ct::clWindow, ct::clNavy, ct::clNavy,
                                      ct::clWindow, ct::clRed,  ct::clRed};
  ASSERT_EQ(canvas.image().width(), 6);
  for (int x = 0; x < 6; ++x)
    EXPECT_EQ(canvas.image().pixel(x, 0) | 0xff000000u,
              expected[static_cast<std::size_t>(x)] | 0xff000000u)
        << "device pixel " << x;
}

TEST(CanvasScale, ScalesOutsideTheLimitsAreHeldAtThem) {
  EXPECT_EQ(Canvas(10, 10, nullptr, 100.0).scale(), Canvas::kMaximumScale);
  EXPECT_EQ(Canvas(10, 10, nullptr, 0.0).scale(), Canvas::kMinimumScale);
  EXPECT_EQ(Canvas(10, 10, nullptr, std::nan("")).scale(), 1.0);
  EXPECT_EQ(Canvas(10, 10, nullptr, 100.0).image().width(), 80);
}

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

TEST(CanvasScale, TextsAtARealScaleAreAskedForAtTheNearestPixelHeight) {
  ct::testing::BlockTextRasterizer text;
  Canvas canvas(60, 30, &text, 1.25);
  canvas.setFontBold(true);
  canvas.textOut(5, 3, "M");
  // 11 x 1.25 = 13.75 device pixels; the cell's corner at (6.25, 3.75), on (6, 4).
  ASSERT_EQ(text.heights, (std::vector<int>{14}));
  EXPECT_EQ(canvas.image().pixel(6 + 1, 4 + 3), ct::clWindowText);
  EXPECT_EQ(canvas.image().pixel(6, 4 + 3), ct::clWindow);
  EXPECT_EQ(canvas.image().pixel(6 + 1, 4 + 2), ct::clWindow);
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
