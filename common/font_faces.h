// The font faces the windows and charts ask for, and the installed faces that stand in
// for them: the Japanese gothic faces by the IPA gothics, "Times New Roman" by Liberation
// Serif, "Arial Black" by the heaviest Liberation Sans, and the window's default font by
// Liberation Sans at 11 px (8 points at 96 dots per inch).
#pragma once

#include <QFont>
#include <QString>

namespace ct {

// Character height of the window's default font, which is also the paint boxes' font
// size: the charts set a face and bold, never a size.
inline constexpr int kDefaultFontPixels = 11;

// The installed family that stands in for a requested face; faces without a stand-in
// are returned unchanged, an empty face gives the window's default font.
QString installedFamily(const QString& face);

// A font of the requested face (mapped as above) with its character height in pixels.
// Glyphs are never borrowed from other families, so a text keeps one face throughout.
QFont windowsFont(const QString& face, int pixelHeight, bool bold, bool italic = false);

// The window's default font, used by controls the layouts give no font.
QFont windowDefaultFont();

}  // namespace ct
