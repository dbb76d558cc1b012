// Tamsel2's plots on the experiment page, for a run's results and for a report read back
// alike: M, Pd and Var of each group by period (groups as facets), and, where the job set
// compared the groups, the outgroup's measures less the ingroup's.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "common/experiment/figures.h"
#include "perception/model/job_state.h"

namespace ct::perception::batch {

inline constexpr std::array<std::string_view, kGroups + 1> kGroupNames{"", "ingroup", "outgroup"};

// The three measures in the order of their plots.
inline constexpr std::size_t kMeasureCount = 3;

class TamselFigures {
 public:
  // A point of measure m (0 M, 1 Pd, 2 Var) of a group's plot.
  void AddMeasure(std::size_t m, ct::experiment::MeanPoint point) {
    measures_[m].means.push_back(std::move(point));
  }
  // A point of measure m's plot of differences; the plots of differences are given from then on.
  void AddDifference(std::size_t m, ct::experiment::MeanPoint point) {
    compared_ = true;
    differences_[m].means.push_back(std::move(point));
  }

  std::vector<ct::experiment::Figure> Plots() const {
    std::vector<ct::experiment::Figure> figures(measures_.begin(), measures_.end());
    if (compared_) figures.insert(figures.end(), differences_.begin(), differences_.end());
    return figures;
  }

 private:
  std::array<ct::experiment::Figure, kMeasureCount> measures_{ct::experiment::MeansFigure("M"),
                                                              ct::experiment::MeansFigure("Pd"),
                                                              ct::experiment::MeansFigure("Var")};
  std::array<ct::experiment::Figure, kMeasureCount> differences_{
      ct::experiment::MeansFigure("M-difference", true),
      ct::experiment::MeansFigure("Pd-difference", true),
      ct::experiment::MeansFigure("Var-difference", true)};
  bool compared_ = false;
};

}  // namespace ct::perception::batch
