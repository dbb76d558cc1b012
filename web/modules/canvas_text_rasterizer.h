// Chart texts rasterized by the browser: the page's script draws each text with the canvas
// 2D context in the family the site serves for the face (font_faces.h), at the requested
// pixel height, and hands back its cell. Built for WebAssembly only.
#pragma once

#include <string_view>

#include "common/ui/text_rasterizer.h"

namespace ct::web {

class CanvasTextRasterizer final : public TextRasterizer {
 public:
  Image rasterize(std::string_view utf8Text, const FontRequest& font, Rgb ink,
                  Rgb background) override;
};

}  // namespace ct::web
