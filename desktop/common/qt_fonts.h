// Qt fonts for the faces the windows and charts ask for, through the stand-ins every front
// end shares (common/ui/font_faces.h). Glyphs are never borrowed from other families, so a
// text keeps one face throughout.
#pragma once

#include <string_view>

#include <QFont>

#include "common/ui/window_layout.h"

namespace ct {

// A font of the requested face with its character height in pixels.
QFont windowsFont(std::string_view face, int pixelHeight, bool bold, bool italic = false);

// The window's default font, used by controls the layouts give no font.
QFont windowDefaultFont();

QFont fontOf(const FontSpec& font);

}  // namespace ct
