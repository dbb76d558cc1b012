#include "common/ui/picture_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <span>

namespace ct {

namespace {

// Samples per device pixel in each direction: 256 levels of coverage, as many as a pixel's
// alpha holds.
constexpr int kSamples = 16;
// An ellipse's outline as this many points, which hold its bounding box.
constexpr int kEllipsePieces = 16;

struct Point {
  double x;
  double y;
};

double SquaredDistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
  double t = length > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double x = p.x - (a.x + t * dx);
  const double y = p.y - (a.y + t * dy);
  return x * x + y * y;
}

// A side's line as its outward unit normal and its distance from the origin along it.
struct Side {
  double outwardX = 0.0;
  double outwardY = 0.0;
  double offset = 0.0;
};

// The points of a shape's outline in the order drawn, and the box beyond which neither its
// fill nor its outline reaches.
struct Outline {
  std::array<Point, kEllipsePieces> points{};
  int count = 0;
  std::array<Side, kEllipsePieces> sides{};  // of a closed outline of straight sides
  Point least{};
  Point most{};

  bool near(Point p, double margin) const {
    return p.x >= least.x - margin && p.x <= most.x + margin && p.y >= least.y - margin &&
           p.y <= most.y + margin;
  }
};

// The most shapes a picture has.
constexpr std::size_t kMostShapes = 8;
static_assert(kCheckMarkShapes.size() <= kMostShapes && kOpenDoorShapes.size() <= kMostShapes);

// Every polygon turns one way at each corner: the outlines' mitred edges and the quick
// shares below hold for convex outlines only.
constexpr bool PolygonsConvex(std::span<const PictureShape> shapes) {
  for (const PictureShape& shape : shapes) {
    if (shape.kind != PictureShapeKind::Polygon) continue;
    int left = 0;
    int right = 0;
    for (std::size_t i = 0; i < shape.pointCount; ++i) {
      const PicturePoint a = shape.points[i];
      const PicturePoint b = shape.points[(i + 1) % shape.pointCount];
      const PicturePoint c = shape.points[(i + 2) % shape.pointCount];
      const double turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
      left += turn > 0;
      right += turn < 0;
    }
    if (left > 0 && right > 0) return false;
  }
  return true;
}
static_assert(PolygonsConvex(kCheckMarkShapes) && PolygonsConvex(kOpenDoorShapes));

// Inside by the non-zero rule.
bool Inside(const Outline& outline, Point p) {
  int winding = 0;
  for (int i = 0; i < outline.count; ++i) {
    const Point a = outline.points[i];
    const Point b = outline.points[(i + 1) % outline.count];
    const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    if (a.y <= p.y && b.y > p.y && side > 0) ++winding;
    if (a.y > p.y && b.y <= p.y && side < 0) --winding;
  }
  return winding != 0;
}

// The largest distance outside any side's line (negative inside): for a convex outline, the
// points within d of its edge with mitred corners are those where this lies in [-d, d].
double MitredDistance(const Outline& outline, Point p) {
  double largest = -1e9;
  for (int i = 0; i < outline.count; ++i) {
    const Side& side = outline.sides[i];
    largest = std::max(largest, side.outwardX * p.x + side.outwardY * p.y - side.offset);
  }
  return largest;
}

bool WithinOf(const Outline& outline, Point p, bool closed, double distance) {
  const int pieces = closed ? outline.count : outline.count - 1;
  const double squared = distance * distance;
  for (int i = 0; i < pieces; ++i) {
    const int next = i + 1 == outline.count ? 0 : i + 1;
    if (SquaredDistanceToSegment(p, outline.points[i], outline.points[next]) <= squared)
      return true;
  }
  return false;
}

Outline OutlineOf(const PictureShape& shape) {
  Outline outline;
  const std::span<const PicturePoint> points = shape.usedPoints();
  switch (shape.kind) {
    case PictureShapeKind::Path:
    case PictureShapeKind::Polygon:
      for (const PicturePoint& point : points)
        outline.points[outline.count++] = {point.x, point.y};
      break;
    case PictureShapeKind::Ellipse: {
      const double rx = points[1].x / 2.0;
      const double ry = points[1].y / 2.0;
      const Point centre{points[0].x + rx, points[0].y + ry};
      for (int i = 0; i < kEllipsePieces; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / kEllipsePieces;
        outline.points[outline.count++] = {centre.x + rx * std::cos(angle),
                                           centre.y + ry * std::sin(angle)};
      }
      break;
    }
    case PictureShapeKind::Rectangle: {
      // Not antialiased: whole pixels, the outline on the pixels' centres.
      double x = points[0].x;
      double y = points[0].y;
      double w = points[1].x;
      double h = points[1].y;
      if (!shape.antialiased) {
        x = std::round(x) + 0.5;
        y = std::round(y) + 0.5;
        w = std::round(w);
        h = std::round(h);
      }
      outline.points[0] = {x, y};
      outline.points[1] = {x + w, y};
      outline.points[2] = {x + w, y + h};
      outline.points[3] = {x, y + h};
      outline.count = 4;
      break;
    }
  }
  double area = 0.0;
  for (int i = 0; i < outline.count; ++i) {
    const Point a = outline.points[i];
    const Point b = outline.points[(i + 1) % outline.count];
    area += a.x * b.y - b.x * a.y;
  }
  const double orientation = area >= 0.0 ? 1.0 : -1.0;
  for (int i = 0; i < outline.count; ++i) {
    const Point a = outline.points[i];
    const Point b = outline.points[(i + 1) % outline.count];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length == 0.0) {
      outline.sides[i] = {0.0, 0.0, 1e9};  // never the farthest
      continue;
    }
    const double x = orientation * (b.y - a.y) / length;
    const double y = -orientation * (b.x - a.x) / length;
    outline.sides[i] = {x, y, x * a.x + y * a.y};
  }
  const double reach = (shape.pen ? shape.penWidth : 0.0) + 1.0;
  outline.least = {1e9, 1e9};
  outline.most = {-1e9, -1e9};
  for (int i = 0; i < outline.count; ++i) {
    outline.least = {std::min(outline.least.x, outline.points[i].x - reach),
                     std::min(outline.least.y, outline.points[i].y - reach)};
    outline.most = {std::max(outline.most.x, outline.points[i].x + reach),
                    std::max(outline.most.y, outline.points[i].y + reach)};
  }
  return outline;
}

bool Filled(const PictureShape& shape, const Outline& outline, Point p) {
  if (!shape.brush || shape.kind == PictureShapeKind::Path) return false;
  if (shape.kind == PictureShapeKind::Ellipse) {
    const std::span<const PicturePoint> points = shape.usedPoints();
    const double rx = points[1].x / 2.0;
    const double ry = points[1].y / 2.0;
    if (rx <= 0.0 || ry <= 0.0) return false;
    const double u = (p.x - points[0].x - rx) / rx;
    const double v = (p.y - points[0].y - ry) / ry;
    return u * u + v * v <= 1.0;
  }
  return Inside(outline, p);
}

bool Stroked(const PictureShape& shape, const Outline& outline, Point p) {
  if (!shape.pen) return false;
  const double half = shape.penWidth / 2.0;
  switch (shape.kind) {
    case PictureShapeKind::Path:
      // Round caps and joins are the points near any piece; butt ends stop at the end points.
      if (shape.roundPen) return WithinOf(outline, p, false, half);
      for (int i = 0; i + 1 < outline.count; ++i) {
        const Point a = outline.points[i];
        const Point b = outline.points[i + 1];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        if (length == 0.0) continue;
        const double along = ((p.x - a.x) * dx + (p.y - a.y) * dy) / length;
        const double across = std::abs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
        if (along >= 0.0 && along <= length && across <= half) return true;
      }
      return false;
    case PictureShapeKind::Ellipse: {
      // Between the ellipses half a pen wider and half a pen narrower, which for the
      // pictures' near-round lamp lie close to the curve's true parallels.
      const std::span<const PicturePoint> points = shape.usedPoints();
      const double rx = points[1].x / 2.0;
      const double ry = points[1].y / 2.0;
      const double x = p.x - points[0].x - rx;
      const double y = p.y - points[0].y - ry;
      const auto inside = [&](double grow) {
        const double a = rx + grow;
        const double b = ry + grow;
        return a > 0.0 && b > 0.0 && (x * x) / (a * a) + (y * y) / (b * b) <= 1.0;
      };
      return inside(half) && !inside(-half);
    }
    case PictureShapeKind::Polygon:
    case PictureShapeKind::Rectangle: {
      if (shape.roundPen) return WithinOf(outline, p, true, half);
      const double distance = MitredDistance(outline, p);
      return distance > -half && distance <= half;
    }
  }
  return false;
}

// How much of a pixel a shape's fill or outline covers, where that is plain from the pixel's
// centre alone: a distance from the centre that changes by at most the distance moved (to a
// path, or beyond a convex outline's sides) puts the whole pixel, out to its corners, on one
// side of an edge. Elsewhere it is counted sample by sample.
enum class PixelShare { None, Partly, Wholly };

PixelShare Band(double distance, double low, double high, double corner) {
  if (distance + corner <= low || distance - corner > high) return PixelShare::None;
  if (distance - corner > low && distance + corner <= high) return PixelShare::Wholly;
  return PixelShare::Partly;
}

bool Straight(const PictureShape& shape) {
  return shape.kind == PictureShapeKind::Polygon || shape.kind == PictureShapeKind::Rectangle;
}

PixelShare FillShare(const PictureShape& shape, const Outline& outline, Point centre,
                     double corner) {
  if (!shape.brush || shape.kind == PictureShapeKind::Path) return PixelShare::None;
  if (!Straight(shape)) return PixelShare::Partly;
  return Band(MitredDistance(outline, centre), -1e9, 0.0, corner);
}

PixelShare StrokeShare(const PictureShape& shape, const Outline& outline, Point centre,
                       double corner) {
  if (!shape.pen) return PixelShare::None;
  const double half = shape.penWidth / 2.0;
  if (shape.kind == PictureShapeKind::Path && shape.roundPen) {
    if (!WithinOf(outline, centre, false, half + corner)) return PixelShare::None;
    if (half > corner && WithinOf(outline, centre, false, half - corner)) return PixelShare::Wholly;
    return PixelShare::Partly;
  }
  if (Straight(shape) && !shape.roundPen)
    return Band(MitredDistance(outline, centre), -half, half, corner);
  return PixelShare::Partly;
}

// Samples of the pixel at (x, y) inside the shape's fill or outline, out of kSamples².
int Count(PixelShare share, int x, int y, double perPixel,
          const std::function<bool(Point)>& inside) {
  if (share == PixelShare::None) return 0;
  if (share == PixelShare::Wholly) return kSamples * kSamples;
  int count = 0;
  for (int sy = 0; sy < kSamples; ++sy) {
    for (int sx = 0; sx < kSamples; ++sx) {
      count +=
          inside({(x + (sx + 0.5) / kSamples) * perPixel, (y + (sy + 0.5) / kSamples) * perPixel});
    }
  }
  return count;
}

// Premultiplied red, green, blue and alpha in 0..1.
struct Paint {
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;
  double a = 0.0;
};

void Over(Paint& below, Rgb colour, double coverage) {
  below.r = redOf(colour) / 255.0 * coverage + below.r * (1.0 - coverage);
  below.g = greenOf(colour) / 255.0 * coverage + below.g * (1.0 - coverage);
  below.b = blueOf(colour) / 255.0 * coverage + below.b * (1.0 - coverage);
  below.a = coverage + below.a * (1.0 - coverage);
}

Rgb Unpremultiplied(const Paint& paint) {
  const auto level = [](double value) {
    return static_cast<Rgb>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
  };
  if (paint.a <= 0.0) return 0x00000000u;
  return (level(paint.a) << 24) | (level(paint.r / paint.a) << 16) |
         (level(paint.g / paint.a) << 8) | level(paint.b / paint.a);
}

}  // namespace

Image DrawnPicture(ButtonPicture picture, double scale) {
  const int size = std::max(1, static_cast<int>(std::lround(kButtonPictureSize * scale)));
  Image image(size, size, 0x00000000u);
  const double perPixel = static_cast<double>(kButtonPictureSize) / size;
  const std::span<const PictureShape> shapes = ButtonPictureShapes(picture);
  std::array<Outline, kMostShapes> outlines{};
  for (std::size_t i = 0; i < shapes.size(); ++i)
    outlines[i] = OutlineOf(shapes[i]);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Paint paint;
      for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Point centre{(x + 0.5) * perPixel, (y + 0.5) * perPixel};
        if (!outlines[i].near(centre, perPixel)) continue;
        const double corner = perPixel * std::numbers::sqrt2 / 2.0;
        const PictureShape& shape = shapes[i];
        const Outline& outline = outlines[i];
        const int filled = Count(FillShare(shape, outline, centre, corner), x, y, perPixel,
                                 [&](Point p) { return Filled(shape, outline, p); });
        const int stroked = Count(StrokeShare(shape, outline, centre, corner), x, y, perPixel,
                                  [&](Point p) { return Stroked(shape, outline, p); });
        constexpr double kAll = kSamples * kSamples;
        if (filled) Over(paint, *shapes[i].brush, filled / kAll);
        if (stroked) Over(paint, *shapes[i].pen, stroked / kAll);
      }
      image.setPixel(x, y, Unpremultiplied(paint));
    }
  }
  return image;
}

}  // namespace ct
