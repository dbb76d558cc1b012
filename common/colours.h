// The colours the charts and windows use, by the names the programs know them by.
// The system colours take the values of the classic desktop theme as fixed constants,
// not the desktop's current theme, so every machine draws the same pixels.
#pragma once

#include <QRgb>

namespace ct {

inline constexpr QRgb clBlack = qRgb(0, 0, 0);
inline constexpr QRgb clNavy = qRgb(0, 0, 128);
inline constexpr QRgb clTeal = qRgb(0, 128, 128);
inline constexpr QRgb clGreen = qRgb(0, 128, 0);
inline constexpr QRgb clBlue = qRgb(0, 0, 255);
inline constexpr QRgb clRed = qRgb(255, 0, 0);
inline constexpr QRgb clFuchsia = qRgb(255, 0, 255);
inline constexpr QRgb clYellow = qRgb(255, 255, 0);

// System colours.
inline constexpr QRgb clWindow = qRgb(255, 255, 255);
inline constexpr QRgb clWindowText = qRgb(0, 0, 0);
inline constexpr QRgb clBtnFace = qRgb(240, 240, 240);
inline constexpr QRgb clScrollBar = qRgb(200, 200, 200);
inline constexpr QRgb clInfoBk = qRgb(255, 255, 225);
inline constexpr QRgb clCaptionText = qRgb(255, 255, 255);
inline constexpr QRgb clGradientActiveCaption = qRgb(185, 209, 234);

}  // namespace ct
