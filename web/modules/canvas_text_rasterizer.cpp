#include "web/modules/canvas_text_rasterizer.h"

#include <array>

#include <emscripten.h>

#include "web/modules/served_font.h"

namespace {

// The JavaScript inside EM_JS is not C++: clang-format leaves it as it is.
// clang-format off
// The cell's width and height into size[0] and size[1].
EM_JS(void, ct_js_text_size,
      (const char* text, int textLength, const char* family, int familyLength, int pixelHeight,
       int weight, int italic, int* size),
      {
        const cell =
            Module.page.textSize(UTF8ToString(text, textLength), UTF8ToString(family, familyLength),
                                 pixelHeight, weight, italic != 0);
        HEAP32[size >> 2] = cell.width;
        HEAP32[(size >> 2) + 1] = cell.height;
      });
// Draws the text into the cell's pixels (0xAARRGGBB, row by row).
EM_JS(void, ct_js_draw_text,
      (const char* text, int textLength, const char* family, int familyLength, int pixelHeight,
       int weight, int italic, unsigned ink, unsigned background, unsigned* pixels, int width,
       int height),
      {
        Module.page.drawText(UTF8ToString(text, textLength), UTF8ToString(family, familyLength),
                             pixelHeight, weight, italic != 0, ink >>> 0, background >>> 0,
                             pixels, width, height);
      });
// clang-format on

}  // namespace

namespace ct::web {

Image CanvasTextRasterizer::rasterize(std::string_view utf8Text, const FontRequest& font, Rgb ink,
                                      Rgb background) {
  const ServedFont served = ServedFontFor(font.face, font.bold);
  const std::string_view family = served.family;
  const int weight = served.weight;
  const int textLength = static_cast<int>(utf8Text.size());
  const int familyLength = static_cast<int>(family.size());
  std::array<int, 2> size{};
  ct_js_text_size(utf8Text.data(), textLength, family.data(), familyLength, font.pixelHeight,
                  weight, font.italic ? 1 : 0, size.data());
  Image cell(size[0], size[1], background);
  if (cell.isNull()) return cell;
  ct_js_draw_text(utf8Text.data(), textLength, family.data(), familyLength, font.pixelHeight,
                  weight, font.italic ? 1 : 0, ink, background, cell.row(0), cell.width(),
                  cell.height());
  return cell;
}

}  // namespace ct::web
