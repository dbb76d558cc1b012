// The button pictures: 18 x 18 on a transparent ground, the check mark and the lamp
// green, and a greyed twin that the button shows while disabled.
#include "desktop/common/button_pictures.h"

#include <QColor>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Only an opaque pixel counts, with green at 96 or more and red and blue below 64. A grey has
// three equal channels, so it cannot pass, and neither can a partly transparent edge pixel.
bool isGreen(QRgb pixel) {
  const QColor colour = QColor::fromRgba(pixel);
  return colour.alpha() == 255 && colour.green() >= 96 && colour.red() < 64 && colour.blue() < 64;
}

// Both row bounds are included, so 0 to 17 covers all 18 rows; the rows must lie inside the
// picture.
int greenPixels(const QImage& picture, int fromRow, int toRow) {
  int green = 0;
  for (int y = fromRow; y <= toRow; ++y) {
    for (int x = 0; x < picture.width(); ++x)
      green += isGreen(picture.pixel(x, y));
  }
  return green;
}

// The size is asserted first because the corner coordinates hold only for that size. A failed
// ASSERT leaves just this helper, and the calling test goes on.
void expectTransparentCorners(const QImage& picture) {
  ASSERT_EQ(picture.size(), QSize(ct::kButtonPictureSize, ct::kButtonPictureSize));
  const int last = ct::kButtonPictureSize - 1;
  EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(picture.pixel(last, 0)), 0);
  EXPECT_EQ(qAlpha(picture.pixel(0, last)), 0);
  EXPECT_EQ(qAlpha(picture.pixel(last, last)), 0);
}

TEST(ButtonPictures, CheckMarkIsGreenOnATransparentGround) {
  const QImage picture = ct::pictureImage(ct::ButtonPicture::CheckMark);
  expectTransparentCorners(picture);
  EXPECT_GT(greenPixels(picture, 0, 17), 15);
}

TEST(ButtonPictures, OpenDoorHasAGreenLampAboveADoorThatIsNotGreen) {
  const QImage picture = ct::pictureImage(ct::ButtonPicture::OpenDoor);
  expectTransparentCorners(picture);
  EXPECT_GT(greenPixels(picture, 0, 4), 4);
  EXPECT_EQ(greenPixels(picture, 6, 17), 0);
  int door = 0;
  for (int y = 6; y < 18; ++y) {
    for (int x = 0; x < 18; ++x)
      door += qAlpha(picture.pixel(x, y)) == 255;
  }
  // Rows 6 to 17 hold 12 x 18 = 216 pixels, of which more than 60 must be opaque.
  EXPECT_GT(door, 60);
}

TEST(ButtonPictures, GreyedTwinCoversTheShapeInGreysOnly) {
  for (const QImage& picture : {ct::pictureImage(ct::ButtonPicture::CheckMark),
                                ct::pictureImage(ct::ButtonPicture::OpenDoor)}) {
    const QImage greyed = ct::greyedPicture(picture);
    ASSERT_EQ(greyed.size(), picture.size());
    int shape = 0;
    for (int y = 0; y < 18; ++y) {
      for (int x = 0; x < 18; ++x) {
        const QColor colour = greyed.pixelColor(x, y);
        if (colour.alpha() == 0) continue;
        EXPECT_EQ(colour.red(), colour.green()) << x << ", " << y;
        EXPECT_EQ(colour.green(), colour.blue()) << x << ", " << y;
        if (qAlpha(picture.pixel(x, y)) == 255) {
          ++shape;
          EXPECT_EQ(colour.alpha(), 255) << x << ", " << y;
        }
      }
    }
    // The count takes in opaque picture pixels that are still visible in the twin. A twin with
    // nothing visible would pass the loops above without a single comparison, and this catches it.
    EXPECT_GT(shape, 15);
    EXPECT_EQ(qAlpha(greyed.pixel(0, 0)), 0);
  }
}

TEST(ButtonPictures, IconsShowThePictureEnabledAndItsGreyedTwinDisabled) {
  // Image comparison also looks at the pixel format, and a pixmap may hand back another format
  // than it was made from, so both sides become ARGB32 first.
  const auto sameImage = [](const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
  };
  const QSize size(ct::kButtonPictureSize, ct::kButtonPictureSize);
  const QIcon start = ct::buttonIcon(ct::ButtonPicture::CheckMark);
  EXPECT_TRUE(sameImage(start.pixmap(size, QIcon::Normal).toImage(),
                        ct::pictureImage(ct::ButtonPicture::CheckMark)));
  // A QIcon with no pixmap for the disabled state has the style make one from the normal pixmap,
  // so this shows that the icon carries the greyed twin itself.
  EXPECT_TRUE(sameImage(start.pixmap(size, QIcon::Disabled).toImage(),
                        ct::greyedPicture(ct::pictureImage(ct::ButtonPicture::CheckMark))));
  const QIcon end = ct::buttonIcon(ct::ButtonPicture::OpenDoor);
  EXPECT_TRUE(sameImage(end.pixmap(size, QIcon::Normal).toImage(),
                        ct::pictureImage(ct::ButtonPicture::OpenDoor)));
  EXPECT_TRUE(sameImage(end.pixmap(size, QIcon::Disabled).toImage(),
                        ct::greyedPicture(ct::pictureImage(ct::ButtonPicture::OpenDoor))));
}

TEST(ButtonPictures, AButtonWithoutAPictureGetsNoIcon) {
  EXPECT_TRUE(ct::buttonIcon(ct::ButtonPicture::None).isNull());
}

}  // namespace
