// The desktop's text rasterizer for the canvas: each text's cell drawn with Qt's fonts.
#pragma once

#include "common/ui/text_rasterizer.h"

namespace ct {

class QtTextRasterizer final : public TextRasterizer {
 public:
  Image rasterize(std::string_view utf8Text, const FontRequest& font, Rgb ink,
                  Rgb background) override;
};

}  // namespace ct
