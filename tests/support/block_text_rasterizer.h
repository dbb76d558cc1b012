// A text rasterizer for tests that link no font machinery: each character's cell is 6
// pixels wide and the font's height tall, a character other than a space inked as a 4 x 7
// block. Texts come out with a size and ink that depend on their characters, so a chart's
// texts can be found, compared and counted without any fonts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/ui/text_rasterizer.h"

namespace ct::testing {

class BlockTextRasterizer final : public TextRasterizer {
 public:
  static constexpr int kCharWidth = 6;

  Image rasterize(std::string_view utf8Text, const FontRequest& font, Rgb ink,
                  Rgb background) override {
    requests.emplace_back(utf8Text);
    heights.push_back(font.pixelHeight);
    const int height = font.pixelHeight + 2;
    Image cell(kCharWidth * static_cast<int>(utf8Text.size()), height, background);
    for (std::size_t i = 0; i < utf8Text.size(); ++i) {
      if (utf8Text[i] == ' ') continue;
      const int left = kCharWidth * static_cast<int>(i) + 1;
      for (int y = 3; y < 10 && y < height; ++y) {
        for (int x = left; x < left + 4; ++x)
          cell.setPixel(x, y, font.bold ? ink : (ink | 0x00404040u));
      }
    }
    return cell;
  }

  std::vector<std::string> requests;  // every text rasterized, in order
  std::vector<int> heights;           // the pixel height each was asked at
};

// Dark enough to be ink rather than a chart's background.
inline bool isDark(Rgb pixel) {
  return (redOf(pixel) * 11 + greenOf(pixel) * 16 + blueOf(pixel) * 5) / 32 < 128;
}

}  // namespace ct::testing
