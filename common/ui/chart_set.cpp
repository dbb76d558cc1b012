/*
 * Builds one canvas per paint box, finds it by name and rescales them all together.
 */
#include "common/ui/chart_set.h"

namespace ct {

// The names are kept as views, so their characters must outlive the set.
ChartSet::ChartSet(std::initializer_list<Box> boxes, TextRasterizer* text, int windowWidth,
                   int windowHeight)
    : windowWidth_(windowWidth), windowHeight_(windowHeight) {
  charts_.reserve(boxes.size());
  for (const Box& box : boxes)
    charts_.push_back({box.paintBox, Canvas(box.width, box.height, text)});
}

const Canvas* ChartSet::canvas(std::string_view paintBox) const {
  for (const Chart& chart : charts_) {
    if (chart.paintBox == paintBox) return &chart.canvas;
  }
  return nullptr;
}

// Draws nothing; the new size counts from the next clear.
void ChartSet::setWindowSize(int width, int height) {
  windowWidth_ = width;
  windowHeight_ = height;
}

void ChartSet::setScale(double scale) {
  for (Chart& chart : charts_)
    chart.canvas.setScale(scale);
}

}  // namespace ct
