// The canvas of a paint box: a picture of the box with the drawing operations the charts
// use (pen, brush, font, rectangle, ellipse, move-to, line-to, text-out), each clipped to
// the box. It is plain pixels and needs no window, so a test can check what a chart drew;
// a front end only shows the picture.
//
// Pixel rules, as the charts expect them: a rectangle or ellipse given by two corners in
// either order covers the columns from the smaller x to the larger x - 1 and the rows from
// the smaller y to the larger y - 1, outlined one pixel wide in the pen colour and filled
// with the brush colour; a line runs from the current point up to, not including, its end
// point, which becomes the current point; text stands with its top left corner at the
// given point on a background of the brush colour.
//
// Coordinates are the box's pixels. A canvas for a screen with `scale` device pixels per
// box pixel (any real scale: a HiDPI screen, a zoomed page, a window shown larger) draws
// every shape by the same rules on the box's pixels and puts each box pixel edge x on the
// device pixel edge nearest x * scale: each device pixel shows the box pixel under its
// centre, so a box pixel becomes a block of whole device pixels in one colour, no device
// pixel blends two colours, and every edge lies on the device pixel nearest its exact
// place. At a whole-number scale the blocks are all scale x scale. Texts are rasterized at
// the device resolution, their cells' corners on the same edges. The canvas keeps a record
// of its drawing since it was last cleared, so that a change of scale (the box shown on
// another screen) draws the same picture anew at the new resolution.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/ui/colours.h"
#include "common/ui/image.h"
#include "common/ui/text_rasterizer.h"

namespace ct {

class Canvas {
 public:
  // A box of the given size, all of it in the window colour; pen black one pixel wide,
  // brush in the window colour, the default font, current point (0, 0). Texts are
  // rasterized by `text`; without one they draw nothing.
  Canvas(int width, int height, TextRasterizer* text = nullptr, double scale = 1.0);

  // Resizes the box. The picture is reallocated only when the size changes; pixels where
  // the old and new box overlap are kept, new area is in the window colour.
  void setSize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  double scale() const { return scale_; }
  // Device pixels per box pixel, kept within kMinimumScale..kMaximumScale. The picture is
  // drawn anew at the new scale from the record; when the record did not hold everything
  // drawn since the last clearing, each device pixel takes the colour under its centre.
  void setScale(double scale);
  static constexpr double kMinimumScale = 0.25;
  static constexpr double kMaximumScale = 8.0;
  // The device pixel edge of box pixel edge x: round(x * scale), halves downwards.
  long long deviceEdge(long long x) const;
  // The picture in device pixels: deviceEdge(width) by deviceEdge(height).
  const Image& image() const { return image_; }
  // The colour of box pixel (x, y): of the first device pixel of its block (below a scale
  // of 1 a box pixel may have no block of its own; then the next one's).
  Rgb pixel(int x, int y) const;

  void setTextRasterizer(TextRasterizer* text);

  void setPenColor(Rgb color);
  Rgb penColor() const { return penColor_; }
  // Lines are stamped with a width x width square; outlines of rectangles and ellipses
  // stay one pixel wide, as the charts draw them only with a one-pixel pen.
  void setPenWidth(int width);
  void setBrushColor(Rgb color);
  Rgb brushColor() const { return brushColor_; }
  void setFontName(std::string_view face);
  void setFontBold(bool bold);

  void rectangle(int x1, int y1, int x2, int y2);
  void ellipse(int x1, int y1, int x2, int y2);
  void moveTo(int x, int y);
  void lineTo(int x, int y);
  void textOut(int x, int y, std::string_view text);

  // The first step of every full chart: a rectangle from (0, 0) to the window's outer
  // width and height with a window-colour brush, outlined in the pen colour in force.
  // The whole box turns to the window colour and of the outline only the top row and
  // the left column fall inside the box. The brush stays in the window colour.
  void clear(int windowWidth, int windowHeight);

 private:
  static constexpr Rgb opaque(Rgb color) { return color | 0xff000000u; }

  // One drawing call, as recorded for drawing the picture anew.
  struct Operation {
    enum class Kind : std::uint8_t {
      Size,
      Pen,
      PenWidth,
      Brush,
      Font,
      Bold,
      Rectangle,
      Ellipse,
      MoveTo,
      LineTo,
      Text,
      Clear
    };
    Kind kind;
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
  };
  // Room for the drawing of a whole job between two clearings; made with the canvas, so
  // recording allocates nothing while a job runs.
  static constexpr std::size_t kRecordCapacity = 8192;

  static double limitedScale(double scale);
  // A length of box pixels from the origin, in device pixels.
  int devicePixels(int boxPixels) const;

  void record(Operation operation);
  // The index of a face or text among those drawn; each is stored once.
  int intern(std::string_view text);
  void replay(const std::vector<Operation>& operations);

  // Fills box columns from..to (both included) of box row y with a colour, clipped.
  void fillSpan(long long y, long long from, long long to, Rgb color);
  // One pixel of a line, widened to the pen's width.
  void plotPen(long long x, long long y);
  const Image& textCell(std::string_view text);

  struct TextCell {
    std::string face;
    bool bold;
    Rgb brush;
    std::string text;
    Image cell;
  };

  int width_;
  int height_;
  double scale_;
  Image image_;
  TextRasterizer* text_;
  Rgb penColor_;
  int penWidth_ = 1;
  Rgb brushColor_;
  int currentX_ = 0;
  int currentY_ = 0;
  std::string fontName_;
  bool fontBold_ = false;
  // Each distinct text is rasterized once; the charts draw the same few texts thousands of
  // times in a job, so the first job with a new text allocates and later ones do not.
  std::vector<TextCell> textCells_;
  std::vector<Operation> record_;
  bool recordComplete_ = true;
  bool replaying_ = false;
  std::vector<std::string> strings_;
};

}  // namespace ct
