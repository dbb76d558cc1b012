// The button pictures drawn into pixels from their shapes: the size follows the scale, the
// ground stays transparent, the check mark and the lamp are green, the door is not, and
// edges are antialiased (coverage between none and all).
#include "common/ui/picture_drawing.h"

#include <gtest/gtest.h>

namespace {

using ct::ButtonPicture;
using ct::DrawnPicture;
using ct::Image;

bool IsGreen(ct::Rgb pixel) {
  return (pixel >> 24) == 255 && ct::greenOf(pixel) >= 96 && ct::redOf(pixel) < 64 &&
         ct::blueOf(pixel) < 64;
}

int GreenPixels(const Image& picture, int fromRow, int toRow) {
  int green = 0;
  for (int y = fromRow; y <= toRow; ++y) {
    for (int x = 0; x < picture.width(); ++x)
      green += IsGreen(picture.pixel(x, y));
  }
  return green;
}

struct Scaled {
  const char* name;
  double scale;
  int size;
};

class DrawnPictureSize : public testing::TestWithParam<Scaled> {};

TEST_P(DrawnPictureSize, IsTheScaledPictureWithTransparentCorners) {
  for (const ButtonPicture picture : {ButtonPicture::CheckMark, ButtonPicture::OpenDoor}) {
    const Image image = DrawnPicture(picture, GetParam().scale);
    ASSERT_EQ(image.width(), GetParam().size);
    ASSERT_EQ(image.height(), GetParam().size);
    if (GetParam().scale < 1.0) continue;  // a pixel then holds more than a corner
    const int last = image.width() - 1;
    EXPECT_EQ(image.pixel(0, 0) >> 24, 0u);
    EXPECT_EQ(image.pixel(last, 0) >> 24, 0u);
    EXPECT_EQ(image.pixel(last, last) >> 24, 0u);
  }
}

// 18 * 1.25 = 22.5 rounds to 23; far below 1 a picture keeps one pixel.
INSTANTIATE_TEST_SUITE_P(Scales, DrawnPictureSize,
                         testing::Values(Scaled{"one", 1.0, 18}, Scaled{"laptop", 1.25, 23},
                                         Scaled{"two", 2.0, 36}, Scaled{"phone", 3.0, 54},
                                         Scaled{"tiny", 0.01, 1}),
                         [](const testing::TestParamInfo<Scaled>& info) {
                           return info.param.name;
                         });

TEST(DrawnPicture, CheckMarkIsGreenWithSoftEdges) {
  const Image picture = DrawnPicture(ButtonPicture::CheckMark, 1.0);
  EXPECT_GT(GreenPixels(picture, 0, 17), 15);
  int partial = 0;
  for (int y = 0; y < 18; ++y) {
    for (int x = 0; x < 18; ++x) {
      const ct::Rgb alpha = picture.pixel(x, y) >> 24;
      partial += alpha > 0 && alpha < 255;
    }
  }
  EXPECT_GT(partial, 10) << "an antialiased stroke has pixels it covers in part";
  // The stroke's middle, (7, 13.5) on the thin bright stroke, is bright green and opaque.
  EXPECT_EQ(picture.pixel(7, 13), ct::rgb(0, 192, 0));
}

TEST(DrawnPicture, OpenDoorHasAGreenLampAboveADoorThatIsNotGreen) {
  const Image picture = DrawnPicture(ButtonPicture::OpenDoor, 1.0);
  EXPECT_GT(GreenPixels(picture, 0, 4), 4);
  EXPECT_EQ(GreenPixels(picture, 6, 17), 0);
  // The doorway in whole pixels: its outline on the pixels' centres from (6.5, 6.5) to
  // (15.5, 17.5) black, the dark fill inside.
  EXPECT_EQ(picture.pixel(12, 10), ct::rgb(48, 48, 48));
  EXPECT_EQ(picture.pixel(15, 10), ct::clBlack);
  EXPECT_EQ(picture.pixel(10, 17), ct::clBlack);
  int door = 0;
  for (int y = 6; y < 18; ++y) {
    for (int x = 0; x < 18; ++x)
      door += (picture.pixel(x, y) >> 24) == 255;
  }
  EXPECT_GT(door, 60);
}

TEST(DrawnPicture, TwiceTheScaleCoversTheSameShareOfThePicture) {
  const Image one = DrawnPicture(ButtonPicture::OpenDoor, 1.0);
  const Image two = DrawnPicture(ButtonPicture::OpenDoor, 2.0);
  double coverOne = 0;
  double coverTwo = 0;
  for (int y = 0; y < 18; ++y) {
    for (int x = 0; x < 18; ++x)
      coverOne += one.pixel(x, y) >> 24;
  }
  for (int y = 0; y < 36; ++y) {
    for (int x = 0; x < 36; ++x)
      coverTwo += two.pixel(x, y) >> 24;
  }
  EXPECT_NEAR(coverTwo / 4.0, coverOne, coverOne * 0.02);
}

}  // namespace
