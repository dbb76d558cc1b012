// The font faces the windows and charts ask for, and the installed faces that stand in for
// them: the Japanese gothic faces by the IPA gothics, "Times New Roman" by Liberation
// Serif, "Arial Black" by the heaviest Liberation Sans, and the window's default font by
// Liberation Sans at 11 px (8 points at 96 dots per inch). Every front end maps faces
// through this one table, so the desktop and the browser use the same fonts.
#pragma once

#include <optional>
#include <string_view>

namespace ct {

// The Japanese gothic faces the windows' controls ask for.
inline constexpr std::string_view kMsPGothic = "ＭＳ Ｐゴシック";
inline constexpr std::string_view kMsGothic = "ＭＳ ゴシック";

// Character height of the window's default font, which is also the paint boxes' font
// size: the charts set a face and bold, never a size.
inline constexpr int kDefaultFontPixels = 11;

struct FaceStandIn {
  std::string_view family;  // an installed family (Debian's fonts-liberation, fonts-ipafont)
  bool serif;
  bool heaviest;  // the face is a black weight of its family
};

// The stand-in for a requested face; an empty face is the window's default font. No value
// for a face without a stand-in, which is then asked for as it is.
std::optional<FaceStandIn> StandInFor(std::string_view face);

// The installed family that shows a requested face.
std::string_view InstalledFamily(std::string_view face);

}  // namespace ct
