// A picture as plain pixels: width x height opaque or translucent 0xAARRGGBB values, row by
// row. What the canvas draws into and what a front end shows or saves.
#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

#include "common/ui/colours.h"

namespace ct {

class Image {
 public:
  Image() = default;
  Image(int width, int height, Rgb fill)
      : width_(width < 0 ? 0 : width),
        height_(height < 0 ? 0 : height),
        pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool isNull() const { return pixels_.empty(); }

  Rgb pixel(int x, int y) const {
    assert(x >= 0 && x < width_ && y >= 0 && y < height_);
    return pixels_[index(x, y)];
  }
  void setPixel(int x, int y, Rgb colour) {
    assert(x >= 0 && x < width_ && y >= 0 && y < height_);
    pixels_[index(x, y)] = colour;
  }
  Rgb* row(int y) { return pixels_.data() + index(0, y); }
  const Rgb* row(int y) const { return pixels_.data() + index(0, y); }
  const Rgb* data() const { return pixels_.data(); }
  void fill(Rgb colour) { pixels_.assign(pixels_.size(), colour); }

  // The part of the picture from (x, y), width x height, clipped to the picture.
  Image copy(int x, int y, int width, int height) const;

  friend bool operator==(const Image&, const Image&) = default;

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<Rgb> pixels_;
};

inline Image Image::copy(int x, int y, int width, int height) const {
  const int left = x < 0 ? 0 : x;
  const int top = y < 0 ? 0 : y;
  const int right = x + width > width_ ? width_ : x + width;
  const int bottom = y + height > height_ ? height_ : y + height;
  if (right <= left || bottom <= top) return {};
  Image part(right - left, bottom - top, 0);
  for (int row = top; row < bottom; ++row) {
    for (int column = left; column < right; ++column)
      part.setPixel(column - left, row - top, pixel(column, row));
  }
  return part;
}

}  // namespace ct
