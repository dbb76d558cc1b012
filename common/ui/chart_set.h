// The charts of a program's window: the canvas of each of its paint boxes, found by the
// box's name, the window's outer size that every chart's clearing rectangle reaches to, and
// the scale of the screen they are drawn for. A program's charts draw on these canvases; its
// run control and the front ends find a box's picture here.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "common/ui/canvas.h"
#include "common/ui/text_rasterizer.h"

namespace ct {

class ChartSet {
 public:
  // A paint box of the window and its size as laid out.
  struct Box {
    std::string_view paintBox;
    int width = 0;
    int height = 0;
  };

  // The picture a paint box shows; null for a name that is not one of the set's boxes.
  const Canvas* canvas(std::string_view paintBox) const;
  // The boxes' names, in the order the set was made with.
  std::size_t size() const { return charts_.size(); }
  std::string_view paintBox(std::size_t index) const { return charts_[index].paintBox; }

  // The main window's current outer size; the clearing rectangle reaches to it.
  void setWindowSize(int width, int height);
  // Device pixels per box pixel of the screen that shows the charts.
  void setScale(double scale);

 protected:
  ChartSet(std::initializer_list<Box> boxes, TextRasterizer* text, int windowWidth,
           int windowHeight);

  Canvas& chart(std::size_t index) { return charts_[index].canvas; }
  const Canvas& chart(std::size_t index) const { return charts_[index].canvas; }
  // The first step of every full chart: the rectangle from (0, 0) to the window's outer
  // size with the brush in force (the window colour), outlined in the pen in force.
  void clear(Canvas& canvas) const { canvas.clear(windowWidth_, windowHeight_); }

 private:
  struct Chart {
    std::string_view paintBox;
    Canvas canvas;
  };

  std::vector<Chart> charts_;
  int windowWidth_;
  int windowHeight_;
};

}  // namespace ct
