#include "common/ui/button_pictures.h"

namespace ct {

namespace {

constexpr Rgb alphaOf(Rgb pixel) {
  return pixel >> 24;
}

constexpr Rgb withAlpha(int grey, Rgb alpha) {
  const auto level = static_cast<Rgb>(grey);
  return (alpha << 24) | (level << 16) | (level << 8) | level;
}

}  // namespace

// The white edge first; the grey shape then takes the place of the edge wherever the two
// overlap. The shape keeps its light and dark parts in a narrow band of greys, so a greyed
// door still shows its frame and leaf.
Image GreyedPicture(const Image& picture, int scale) {
  Image greyed(picture.width(), picture.height(), 0x00000000u);
  for (int y = 0; y + scale < picture.height(); ++y) {
    for (int x = 0; x + scale < picture.width(); ++x) {
      const Rgb alpha = alphaOf(picture.pixel(x, y));
      if (alpha != 0) greyed.setPixel(x + scale, y + scale, withAlpha(255, alpha));
    }
  }
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const Rgb pixel = picture.pixel(x, y);
      if (alphaOf(pixel) == 0) continue;
      const int grey = 112 + (redOf(pixel) * 11 + greenOf(pixel) * 16 + blueOf(pixel) * 5) / 32 / 3;
      greyed.setPixel(x, y, withAlpha(grey, alphaOf(pixel)));
    }
  }
  return greyed;
}

}  // namespace ct
