// The colours the charts and windows use, by the names the programs know them by, as
// 32-bit 0xAARRGGBB values (the byte order of the desktop's native images). The system
// colours take the values of the classic desktop theme as fixed constants, not the
// desktop's current theme, so every machine draws the same pixels.
#pragma once

#include <cstdint>

namespace ct {

using Rgb = std::uint32_t;

constexpr Rgb rgb(int red, int green, int blue) {
  return 0xff000000u | (static_cast<Rgb>(red) << 16) | (static_cast<Rgb>(green) << 8) |
         static_cast<Rgb>(blue);
}
constexpr int redOf(Rgb colour) {
  return static_cast<int>((colour >> 16) & 0xffu);
}
constexpr int greenOf(Rgb colour) {
  return static_cast<int>((colour >> 8) & 0xffu);
}
constexpr int blueOf(Rgb colour) {
  return static_cast<int>(colour & 0xffu);
}

inline constexpr Rgb clBlack = rgb(0, 0, 0);
inline constexpr Rgb clNavy = rgb(0, 0, 128);
inline constexpr Rgb clTeal = rgb(0, 128, 128);
inline constexpr Rgb clGreen = rgb(0, 128, 0);
inline constexpr Rgb clBlue = rgb(0, 0, 255);
inline constexpr Rgb clRed = rgb(255, 0, 0);
inline constexpr Rgb clFuchsia = rgb(255, 0, 255);
inline constexpr Rgb clYellow = rgb(255, 255, 0);

// System colours.
inline constexpr Rgb clWindow = rgb(255, 255, 255);
inline constexpr Rgb clWindowText = rgb(0, 0, 0);
inline constexpr Rgb clBtnFace = rgb(240, 240, 240);
inline constexpr Rgb clScrollBar = rgb(200, 200, 200);
inline constexpr Rgb clInfoBk = rgb(255, 255, 225);
inline constexpr Rgb clCaptionText = rgb(255, 255, 255);
inline constexpr Rgb clGradientActiveCaption = rgb(185, 209, 234);

}  // namespace ct
