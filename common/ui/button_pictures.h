// The pictures of the Start and End buttons as data, so every front end draws the same
// ones: Start's green check mark and End's open door with a green lamp above it, 18 x 18
// pixels on a transparent ground. A front end draws the shapes in order with its own
// painter; the greyed twin a disabled button shows is made here from what it drew.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "common/ui/colours.h"
#include "common/ui/image.h"
#include "common/ui/window_layout.h"

namespace ct {

inline constexpr int kButtonPictureSize = 18;

struct PicturePoint {
  double x = 0.0;
  double y = 0.0;
};

enum class PictureShapeKind {
  Path,       // an open line through the points, stroked with the pen
  Polygon,    // a closed shape through the points, outlined and filled
  Ellipse,    // inscribed in the rectangle from points[0] with size points[1]
  Rectangle,  // from points[0] with size points[1]; whole pixels unless antialiased
};

struct PictureShape {
  PictureShapeKind kind = PictureShapeKind::Path;
  std::array<PicturePoint, 4> points{};
  std::size_t pointCount = 0;
  std::optional<Rgb> pen{};  // none: no outline
  double penWidth = 1.0;
  bool roundPen = false;       // round caps and joins
  std::optional<Rgb> brush{};  // none: not filled
  bool antialiased = true;

  std::span<const PicturePoint> usedPoints() const { return {points.data(), pointCount}; }
};

// A dark green rim under a bright green stroke.
inline constexpr std::array kCheckMarkShapes{
    PictureShape{PictureShapeKind::Path,
                 {{{3.0, 9.5}, {7.0, 13.5}, {15.0, 4.0}}},
                 3,
                 rgb(0, 96, 0),
                 4.5,
                 true},
    PictureShape{PictureShapeKind::Path,
                 {{{3.0, 9.5}, {7.0, 13.5}, {15.0, 4.0}}},
                 3,
                 rgb(0, 192, 0),
                 2.5,
                 true},
};

// The lamp above the door; the door frame with the dark doorway; the door leaf swung open
// towards the viewer on its left hinge; the door knob.
inline constexpr std::array kOpenDoorShapes{
    PictureShape{PictureShapeKind::Ellipse,
                 {{{7.5, 0.5}, {5.0, 4.0}}},
                 2,
                 rgb(0, 96, 0),
                 1.0,
                 false,
                 rgb(0, 224, 0),
                 true},
    PictureShape{PictureShapeKind::Rectangle,
                 {{{6.0, 6.0}, {9.0, 11.0}}},
                 2,
                 clBlack,
                 1.0,
                 false,
                 rgb(48, 48, 48),
                 false},
    PictureShape{PictureShapeKind::Polygon,
                 {{{6.5, 6.5}, {2.5, 8.5}, {2.5, 17.5}, {6.5, 17.5}}},
                 4,
                 clBlack,
                 1.0,
                 false,
                 rgb(176, 112, 48),
                 true},
    PictureShape{PictureShapeKind::Rectangle,
                 {{{3.5, 12.0}, {1.0, 1.5}}},
                 2,
                 std::nullopt,
                 1.0,
                 false,
                 rgb(255, 224, 96),
                 true},
};

inline std::span<const PictureShape> ButtonPictureShapes(ButtonPicture picture) {
  switch (picture) {
    case ButtonPicture::CheckMark:
      return kCheckMarkShapes;
    case ButtonPicture::OpenDoor:
      return kOpenDoorShapes;
    case ButtonPicture::None:
      break;
  }
  return {};
}

// The disabled look of a picture as a front end drew it (0xAARRGGBB, not premultiplied), at
// `scale` device pixels per picture pixel: its shape in greys (112 + a third of each pixel's
// grey), each pixel keeping its alpha, over a white edge one picture pixel down and to the
// right, as if pressed into the button face.
Image GreyedPicture(const Image& picture, int scale);

}  // namespace ct
