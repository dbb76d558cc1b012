/*
 * Measures the text first, then has the page draw it into a cell of that size. Both calls take the
 * same family, height, weight and slant, or the drawing would not match its cell.
 */
#include "web/modules/canvas_text_rasterizer.h"

#include "web/modules/page_port.h"
#include "web/modules/served_font.h"

namespace ct::web {

Image CanvasTextRasterizer::rasterize(std::string_view utf8Text, const FontRequest& font, Rgb ink,
                                      Rgb background) {
  const ServedFont served = ServedFontFor(font.face, font.bold);
  const TextCellSize size =
      page::textSize(utf8Text, served.family, font.pixelHeight, served.weight, font.italic);
  Image cell(size.width, size.height, background);
  // A null cell is returned before its first row is asked for.
  if (cell.isNull()) return cell;
  page::drawText(utf8Text, served.family, font.pixelHeight, served.weight, font.italic, ink,
                 background, cell.row(0), cell.width(), cell.height());
  return cell;
}

}  // namespace ct::web
