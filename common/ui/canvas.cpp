#include "common/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "common/ui/font_faces.h"

namespace ct {

namespace {

// Line end points are held within this distance of the origin, far beyond any box, so the
// line arithmetic below stays inside 64 bits whatever a chart passes.
constexpr long long kCoordinateLimit = 1LL << 29;

long long limited(int coordinate) {
  return std::clamp<long long>(coordinate, -kCoordinateLimit, kCoordinateLimit);
}

// Divisions rounding toward minus and plus infinity; the divisor is positive.
long long floorDiv(long long a, long long b) {
  const long long q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
long long ceilDiv(long long a, long long b) {
  const long long q = a / b;
  return (a % b != 0 && a > 0) ? q + 1 : q;
}

struct Span {
  long long left;
  long long right;
  bool empty() const { return left > right; }
};

constexpr Span kNoSpan{1, 0};

// The area an ellipse is inscribed in: columns xmin..xend-1, rows ymin..yend-1.
struct EllipseArea {
  long long xmin;
  long long xend;
  long long ymin;
  long long yend;
};

// Inside columns of row y: pixel (x, y) is inside when
// ((2x - sx) / w)^2 + ((2y - sy) / h)^2 <= 1, with sx = xmin + xend - 1 twice the centre
// and w the area's width (likewise for y). The products are whole numbers held exactly in
// doubles for any ellipse below some nine thousand pixels across.
Span ellipseRow(const EllipseArea& area, long long y) {
  if (y < area.ymin || y >= area.yend) return kNoSpan;
  const double w = static_cast<double>(area.xend - area.xmin);
  const double h = static_cast<double>(area.yend - area.ymin);
  const long long sx = area.xmin + area.xend - 1;
  const double dy = static_cast<double>(2 * y - (area.ymin + area.yend - 1));
  const double room = w * w * (h * h - dy * dy);  // bound on dx^2 * h^2
  if (room < 0.0) return kNoSpan;
  const double hh = h * h;
  long long m = static_cast<long long>(std::floor(std::sqrt(room / hh)));
  while (static_cast<double>(m + 1) * static_cast<double>(m + 1) * hh <= room)
    ++m;
  while (m > 0 && static_cast<double>(m) * static_cast<double>(m) * hh > room)
    --m;
  // |2x - sx| <= m
  return Span{ceilDiv(sx - m, 2), floorDiv(sx + m, 2)};
}

}  // namespace

double Canvas::limitedScale(double scale) {
  // Not a number counts as 1; anything else is held within the limits.
  if (std::isnan(scale)) return 1.0;
  return std::clamp(scale, kMinimumScale, kMaximumScale);
}

Canvas::Canvas(int width, int height, TextRasterizer* text, double scale)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      scale_(limitedScale(scale)),
      text_(text),
      penColor_(opaque(clBlack)),
      brushColor_(opaque(clWindow)) {
  image_ = Image(devicePixels(width_), devicePixels(height_), clWindow);
  record_.reserve(kRecordCapacity);
  record({Operation::Kind::Size, width_, height_});
}

// The edge nearest x * scale; on a tie the lower one, so that each device pixel shows the box
// pixel under its centre (a centre on a box pixel edge belongs to the pixel after it).
long long Canvas::deviceEdge(long long x) const {
  return static_cast<long long>(std::ceil(static_cast<double>(x) * scale_ - 0.5));
}

int Canvas::devicePixels(int boxPixels) const {
  return static_cast<int>(deviceEdge(boxPixels));
}

Rgb Canvas::pixel(int x, int y) const {
  const long long column = std::min<long long>(deviceEdge(x), image_.width() - 1);
  const long long row = std::min<long long>(deviceEdge(y), image_.height() - 1);
  return image_.pixel(static_cast<int>(column), static_cast<int>(row));
}

void Canvas::record(Operation operation) {
  if (replaying_) return;
  if (record_.size() < kRecordCapacity) {
    record_.push_back(operation);
  } else {
    recordComplete_ = false;
  }
}

int Canvas::intern(std::string_view text) {
  for (std::size_t i = 0; i < strings_.size(); ++i) {
    if (strings_[i] == text) return static_cast<int>(i);
  }
  strings_.emplace_back(text);
  return static_cast<int>(strings_.size() - 1);
}

void Canvas::setPenColor(Rgb color) {
  record({Operation::Kind::Pen, static_cast<int>(color)});
  penColor_ = opaque(color);
}

void Canvas::setPenWidth(int width) {
  record({Operation::Kind::PenWidth, width});
  penWidth_ = width < 1 ? 1 : width;
}

void Canvas::setBrushColor(Rgb color) {
  record({Operation::Kind::Brush, static_cast<int>(color)});
  brushColor_ = opaque(color);
}

void Canvas::setSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  record({Operation::Kind::Size, width, height});
  Image resized(devicePixels(width), devicePixels(height), clWindow);
  const int keptRows = std::min(resized.height(), image_.height());
  const int keptColumns = std::min(resized.width(), image_.width());
  for (int y = 0; y < keptRows; ++y)
    std::copy(image_.row(y), image_.row(y) + keptColumns, resized.row(y));
  image_ = std::move(resized);
  width_ = width;
  height_ = height;
}

void Canvas::setScale(double scale) {
  scale = limitedScale(scale);
  if (scale == scale_) return;
  const Image old = image_;
  const double oldScale = scale_;
  scale_ = scale;
  textCells_.clear();
  if (recordComplete_) {
    const std::vector<Operation> operations = record_;
    replay(operations);
    return;
  }
  // Without a whole record, each device pixel takes the colour under its centre.
  image_ = Image(devicePixels(width_), devicePixels(height_), clWindow);
  if (old.isNull()) return;
  const auto oldPixel = [&](int device, int oldSize) {
    const double box = (device + 0.5) / scale_;
    return std::clamp(static_cast<int>(std::floor(box * oldScale)), 0, oldSize - 1);
  };
  for (int y = 0; y < image_.height(); ++y) {
    const int oldY = oldPixel(y, old.height());
    for (int x = 0; x < image_.width(); ++x)
      image_.setPixel(x, y, old.pixel(oldPixel(x, old.width()), oldY));
  }
}

// The drawing calls again, from a fresh canvas, at the scale now in force.
void Canvas::replay(const std::vector<Operation>& operations) {
  replaying_ = true;
  penColor_ = opaque(clBlack);
  penWidth_ = 1;
  brushColor_ = opaque(clWindow);
  currentX_ = 0;
  currentY_ = 0;
  fontName_.clear();
  fontBold_ = false;
  image_ = Image(devicePixels(width_), devicePixels(height_), clWindow);
  for (const Operation& op : operations) {
    using enum Operation::Kind;
    switch (op.kind) {
      case Size:
        setSize(op.a, op.b);
        break;
      case Pen:
        setPenColor(static_cast<Rgb>(op.a));
        break;
      case PenWidth:
        setPenWidth(op.a);
        break;
      case Brush:
        setBrushColor(static_cast<Rgb>(op.a));
        break;
      case Font:
        setFontName(strings_[static_cast<std::size_t>(op.a)]);
        break;
      case Bold:
        setFontBold(op.a != 0);
        break;
      case Rectangle:
        rectangle(op.a, op.b, op.c, op.d);
        break;
      case Ellipse:
        ellipse(op.a, op.b, op.c, op.d);
        break;
      case MoveTo:
        moveTo(op.a, op.b);
        break;
      case LineTo:
        lineTo(op.a, op.b);
        break;
      case Text:
        textOut(op.a, op.b, strings_[static_cast<std::size_t>(op.c)]);
        break;
      case Clear:
        clear(op.a, op.b);
        break;
    }
  }
  replaying_ = false;
}

void Canvas::setTextRasterizer(TextRasterizer* text) {
  text_ = text;
  textCells_.clear();
}

void Canvas::setFontName(std::string_view face) {
  if (face == fontName_) return;
  record({Operation::Kind::Font, intern(face)});
  fontName_.assign(face);
}

void Canvas::setFontBold(bool bold) {
  record({Operation::Kind::Bold, bold ? 1 : 0});
  fontBold_ = bold;
}

void Canvas::fillSpan(long long y, long long from, long long to, Rgb color) {
  if (y < 0 || y >= height_) return;
  from = std::max(from, 0LL);
  to = std::min(to, static_cast<long long>(width_) - 1);
  if (from > to) return;
  const long long left = deviceEdge(from);
  const long long right = deviceEdge(to + 1);
  for (long long row = deviceEdge(y); row < deviceEdge(y + 1); ++row) {
    Rgb* pixels = image_.row(static_cast<int>(row));
    std::fill(pixels + left, pixels + right, color);
  }
}

void Canvas::plotPen(long long x, long long y) {
  if (penWidth_ == 1) {
    fillSpan(y, x, x, penColor_);
    return;
  }
  // A square of the pen's width centred on the pixel (one pixel more to the right and
  // below when the width is even).
  const long long before = (penWidth_ - 1) / 2;
  const long long after = penWidth_ / 2;
  for (long long stampY = y - before; stampY <= y + after; ++stampY) {
    fillSpan(stampY, x - before, x + after, penColor_);
  }
}

void Canvas::rectangle(int x1, int y1, int x2, int y2) {
  record({Operation::Kind::Rectangle, x1, y1, x2, y2});
  if (x1 == x2 || y1 == y2) return;
  const long long left = std::min(x1, x2);
  const long long right = static_cast<long long>(std::max(x1, x2)) - 1;
  const long long top = std::min(y1, y2);
  const long long bottom = static_cast<long long>(std::max(y1, y2)) - 1;
  fillSpan(top, left, right, penColor_);
  if (bottom != top) fillSpan(bottom, left, right, penColor_);
  const long long firstInner = std::max(top + 1, 0LL);
  const long long lastInner = std::min(bottom - 1, static_cast<long long>(height_) - 1);
  for (long long y = firstInner; y <= lastInner; ++y) {
    fillSpan(y, left, left, penColor_);
    fillSpan(y, left + 1, right - 1, brushColor_);
    if (right != left) fillSpan(y, right, right, penColor_);
  }
}

void Canvas::ellipse(int x1, int y1, int x2, int y2) {
  record({Operation::Kind::Ellipse, x1, y1, x2, y2});
  if (x1 == x2 || y1 == y2) return;
  const EllipseArea area{std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
  const long long firstRow = std::max(area.ymin, 0LL);
  const long long lastRow = std::min(area.yend - 1, static_cast<long long>(height_) - 1);
  if (firstRow > lastRow) return;
  // The outline is every inside pixel with a neighbour above, below, left or right that
  // lies outside the ellipse: the span's two ends and whatever of the span reaches
  // beyond the spans of the rows above and below.
  const auto outlineBeyond = [this](long long y, Span span, Span other) {
    if (other.empty()) {
      fillSpan(y, span.left, span.right, penColor_);
      return;
    }
    fillSpan(y, span.left, std::min(span.right, other.left - 1), penColor_);
    fillSpan(y, std::max(span.left, other.right + 1), span.right, penColor_);
  };
  Span above = ellipseRow(area, firstRow - 1);
  Span current = ellipseRow(area, firstRow);
  for (long long y = firstRow; y <= lastRow; ++y) {
    const Span below = ellipseRow(area, y + 1);
    if (!current.empty()) {
      fillSpan(y, current.left, current.right, brushColor_);
      fillSpan(y, current.left, current.left, penColor_);
      fillSpan(y, current.right, current.right, penColor_);
      outlineBeyond(y, current, above);
      outlineBeyond(y, current, below);
    }
    above = current;
    current = below;
  }
}

void Canvas::moveTo(int x, int y) {
  record({Operation::Kind::MoveTo, x, y});
  currentX_ = x;
  currentY_ = y;
}

void Canvas::lineTo(int x, int y) {
  record({Operation::Kind::LineTo, x, y});
  const long long x0 = limited(currentX_);
  const long long y0 = limited(currentY_);
  const long long x1 = limited(x);
  const long long y1 = limited(y);
  currentX_ = x;
  currentY_ = y;
  if (x0 == x1 && y0 == y1) return;

  // The line steps one pixel at a time along its longer (major) axis. Step i, from 0 up
  // to the end point's step excluded, lies f(i) = floor((2 i minor + major - 1) /
  // (2 major)) pixels along the shorter axis: the nearest pixel to the true line, a tie
  // going to the pixel nearer the start.
  const bool xMajor = std::llabs(x1 - x0) >= std::llabs(y1 - y0);
  const long long majorStart = xMajor ? x0 : y0;
  const long long minorStart = xMajor ? y0 : x0;
  const long long majorDelta = xMajor ? x1 - x0 : y1 - y0;
  const long long minorDelta = xMajor ? y1 - y0 : x1 - x0;
  const long long majorStep = majorDelta < 0 ? -1 : 1;
  const long long minorStep = minorDelta < 0 ? -1 : 1;
  const long long major = std::llabs(majorDelta);
  const long long minor = std::llabs(minorDelta);

  // Steps whose pen square can touch the box, found arithmetically so that a line far
  // outside costs nothing.
  const long long reachBefore = (penWidth_ - 1) / 2;
  const long long reachAfter = penWidth_ / 2;
  const long long majorSize = xMajor ? width_ : height_;
  const long long minorSize = xMajor ? height_ : width_;
  const long long majorLow = -reachAfter;
  const long long majorHigh = majorSize - 1 + reachBefore;
  const long long minorLow = -reachAfter;
  const long long minorHigh = minorSize - 1 + reachBefore;

  long long firstStep = 0;
  long long lastStep = major - 1;
  if (majorStep > 0) {
    firstStep = std::max(firstStep, majorLow - majorStart);
    lastStep = std::min(lastStep, majorHigh - majorStart);
  } else {
    firstStep = std::max(firstStep, majorStart - majorHigh);
    lastStep = std::min(lastStep, majorStart - majorLow);
  }
  // Offsets along the minor axis that stay in the box.
  const long long offsetLow = minorStep > 0 ? minorLow - minorStart : minorStart - minorHigh;
  const long long offsetHigh = minorStep > 0 ? minorHigh - minorStart : minorStart - minorLow;
  if (minor == 0) {
    if (offsetLow > 0 || offsetHigh < 0) return;
  } else {
    // f(i) >= offsetLow and f(i) <= offsetHigh, solved for i.
    firstStep = std::max(firstStep, ceilDiv(2 * major * offsetLow - major + 1, 2 * minor));
    lastStep = std::min(lastStep, floorDiv(2 * major * (offsetHigh + 1) - major, 2 * minor));
  }
  if (firstStep > lastStep) return;

  const long long numerator = 2 * firstStep * minor + major - 1;
  long long offset = numerator / (2 * major);
  long long remainder = numerator % (2 * major);
  for (long long step = firstStep; step <= lastStep; ++step) {
    const long long majorPos = majorStart + majorStep * step;
    const long long minorPos = minorStart + minorStep * offset;
    if (xMajor) {
      plotPen(majorPos, minorPos);
    } else {
      plotPen(minorPos, majorPos);
    }
    remainder += 2 * minor;
    if (remainder >= 2 * major) {
      remainder -= 2 * major;
      ++offset;
    }
  }
}

void Canvas::textOut(int x, int y, std::string_view text) {
  if (text.empty()) return;
  record({Operation::Kind::Text, x, y, intern(text)});
  if (text_ == nullptr || image_.isNull()) return;
  const Image& cell = textCell(text);
  // Copy the cell, clipped to the picture, with its top left corner on the box pixel's.
  const long long cellX = deviceEdge(x);
  const long long cellY = deviceEdge(y);
  const long long left = std::max(cellX, 0LL);
  const long long right = std::min(cellX + cell.width(), static_cast<long long>(image_.width()));
  const long long top = std::max(cellY, 0LL);
  const long long bottom = std::min(cellY + cell.height(), static_cast<long long>(image_.height()));
  if (left >= right) return;
  for (long long r = top; r < bottom; ++r) {
    const Rgb* source = cell.row(static_cast<int>(r - cellY));
    std::copy(source + (left - cellX), source + (right - cellX),
              image_.row(static_cast<int>(r)) + left);
  }
}

// A text's cell (its advance wide and the font's height tall, in the brush colour, with the
// glyphs drawn in the default text colour) depends only on the face, the style, the brush
// and the text.
const Image& Canvas::textCell(std::string_view text) {
  for (const TextCell& cached : textCells_) {
    if (cached.brush == brushColor_ && cached.bold == fontBold_ && cached.text == text &&
        cached.face == fontName_) {
      return cached.cell;
    }
  }
  const FontRequest font{fontName_, devicePixels(kDefaultFontPixels), fontBold_, false};
  Image cell = text_->rasterize(text, font, clWindowText, brushColor_);
  textCells_.push_back({fontName_, fontBold_, brushColor_, std::string(text), std::move(cell)});
  return textCells_.back().cell;
}

void Canvas::clear(int windowWidth, int windowHeight) {
  // The window is always larger than the box, so the clearing rectangle's right column
  // and bottom row lie beyond the box. The picture outlives a smaller window, so the
  // rectangle is taken at least one pixel beyond the box: no earlier drawing survives
  // in a part of the box the window hid, and the visible pixels are the same as before.
  const bool wasReplaying = replaying_;
  if (!replaying_) {
    // What the canvas shows from here on depends only on the drawing state now and the
    // drawing that follows: the record starts afresh.
    record_.clear();
    recordComplete_ = true;
    record({Operation::Kind::Size, width_, height_});
    record({Operation::Kind::Pen, static_cast<int>(penColor_)});
    record({Operation::Kind::PenWidth, penWidth_});
    record({Operation::Kind::Brush, static_cast<int>(brushColor_)});
    if (!fontName_.empty()) record({Operation::Kind::Font, intern(fontName_)});
    record({Operation::Kind::Bold, fontBold_ ? 1 : 0});
    record({Operation::Kind::MoveTo, currentX_, currentY_});
    record({Operation::Kind::Clear, windowWidth, windowHeight});
  }
  replaying_ = true;  // the clearing's own calls belong to the Clear just recorded
  setBrushColor(clWindow);
  rectangle(0, 0, std::max(windowWidth, width_ + 1), std::max(windowHeight, height_ + 1));
  replaying_ = wasReplaying;
}

}  // namespace ct
