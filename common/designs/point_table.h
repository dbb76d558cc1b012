// A design's points as a table: one row a point, one column a factor (a setting that the
// design varies), each cell the setting's value at that point. Stored row after row, so a
// point is one contiguous span that a job's settings are made from.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace ct::designs {

class PointTable {
 public:
  PointTable() = default;
  PointTable(std::size_t points, std::size_t factors)
      : points_(points), factors_(factors), cells_(points * factors, 0.0) {}

  std::size_t points() const { return points_; }
  std::size_t factors() const { return factors_; }

  double at(std::size_t point, std::size_t factor) const {
    return cells_[point * factors_ + factor];
  }
  double& at(std::size_t point, std::size_t factor) { return cells_[point * factors_ + factor]; }

  std::span<const double> point(std::size_t point) const {
    return std::span<const double>(cells_).subspan(point * factors_, factors_);
  }

  bool operator==(const PointTable&) const = default;

 private:
  std::size_t points_ = 0;
  std::size_t factors_ = 0;
  std::vector<double> cells_;
};

}  // namespace ct::designs
