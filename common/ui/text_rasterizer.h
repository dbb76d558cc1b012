// How the canvas gets the pixels of a text: a front end fills this interface with its own
// font machinery (Qt on the desktop, the browser's canvas on the web). The canvas asks for
// each distinct text once and copies the cell afterwards.
#pragma once

#include <string_view>

#include "common/ui/colours.h"
#include "common/ui/image.h"

namespace ct {

struct FontRequest {
  std::string_view face;  // as the program names it, e.g. "Times New Roman"; empty: default
  int pixelHeight = 0;    // character height in device pixels
  bool bold = false;
  bool italic = false;
};

class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;

  // The text's cell: as wide as the text's advance and as tall as the font's line height,
  // filled with `background`, the glyphs drawn in `ink` with their baseline at the font's
  // ascent. utf8Text is UTF-8.
  virtual Image rasterize(std::string_view utf8Text, const FontRequest& font, Rgb ink,
                          Rgb background) = 0;
};

}  // namespace ct
