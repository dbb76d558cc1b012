// The greyed twin a disabled button shows, from a tiny picture worked by hand: each drawn
// pixel becomes grey 112 + (11 r + 16 g + 5 b) / 32 / 3 with its alpha, over a white edge one
// picture pixel down and to the right; transparent pixels stay transparent.
#include <gtest/gtest.h>

#include "common/ui/button_pictures.h"
#include "common/ui/colours.h"
#include "common/ui/image.h"

namespace {

using ct::GreyedPicture;
using ct::Image;
using ct::Rgb;

constexpr Rgb kClear = 0x00000000u;

constexpr Rgb Grey(int level, Rgb alpha = 0xff) {
  const auto l = static_cast<Rgb>(level);
  return (alpha << 24) | (l << 16) | (l << 8) | l;
}

// Pure green (0, 255, 0): 16 x 255 / 32 = 127, a third of it 42, so grey 154. Half-covered
// pure red (255, 0, 0, alpha 128): 11 x 255 / 32 = 87, a third 29, so grey 141.
TEST(GreyedPicture, GreysEachPixelOverAWhiteEdgeBelowAndRight) {
  Image picture(4, 4, kClear);
  picture.setPixel(0, 0, ct::rgb(0, 255, 0));
  picture.setPixel(1, 0, ct::rgb(0, 255, 0));
  picture.setPixel(1, 1, 0x80ff0000u);
  const Image greyed = GreyedPicture(picture, 1);
  ASSERT_EQ(greyed.width(), 4);
  ASSERT_EQ(greyed.height(), 4);
  EXPECT_EQ(greyed.pixel(0, 0), Grey(154));
  EXPECT_EQ(greyed.pixel(1, 0), Grey(154));
  // The edge of (0, 0) lies under the half-covered red pixel, which takes its place.
  EXPECT_EQ(greyed.pixel(1, 1), Grey(141, 0x80));
  EXPECT_EQ(greyed.pixel(2, 1), Grey(255)) << "the edge of (1, 0)";
  EXPECT_EQ(greyed.pixel(2, 2), Grey(255, 0x80)) << "the edge keeps the pixel's alpha";
  EXPECT_EQ(greyed.pixel(0, 1), kClear);
  EXPECT_EQ(greyed.pixel(3, 3), kClear);
}

// At 2 device pixels per picture pixel the edge lies two device pixels down and right; a
// pixel whose edge would fall outside the picture has none.
TEST(GreyedPicture, TheEdgeFollowsTheScaleAndStaysInsideThePicture) {
  Image picture(3, 3, kClear);
  picture.setPixel(0, 0, ct::rgb(255, 255, 255));
  picture.setPixel(2, 2, ct::rgb(0, 0, 0));
  const Image greyed = GreyedPicture(picture, 2);
  EXPECT_EQ(greyed.pixel(0, 0), Grey(112 + 255 / 3)) << "white: (11 + 16 + 5) x 255 / 32";
  EXPECT_EQ(greyed.pixel(1, 1), kClear);
  EXPECT_EQ(greyed.pixel(2, 2), Grey(112)) << "black over the edge of (0, 0)";
  int edges = 0;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x)
      edges += greyed.pixel(x, y) == Grey(255);
  }
  EXPECT_EQ(edges, 0);
}

}  // namespace
