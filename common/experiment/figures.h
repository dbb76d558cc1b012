// The experiment page's plots as numbers, made by the service and only drawn by the page:
// means with their 95 % intervals, one series per combination, at a few whole x (levels,
// periods), in facets where a plot has them (groups); and histograms on bins that every
// series of a plot shares.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/report/summary.h"

namespace ct::experiment {

struct MeanPoint {
  std::string label;  // the combination's
  int x = 0;
  std::string facet;           // empty where the plot has none
  std::optional<double> mean;  // none: no job to average
  std::optional<double> ci95;  // none: no interval (below two jobs)
  std::size_t n = 0;           // the jobs behind the mean
};

struct HistogramBar {
  std::string label;
  double from = 0.0;
  double below = 0.0;
  std::size_t count = 0;
};

// A plot, found by the page by its name ("women-share", "Pd-difference"). A plot of
// differences has a line at zero.
struct Figure {
  std::string name;
  std::vector<MeanPoint> means;
  std::optional<std::vector<HistogramBar>> histogram;  // a histogram instead of means
  bool differences = false;
  bool unavailable = false;  // needs each job's values, which a report does not hold
};

// A plot of means, still empty; a plot of differences has a line at zero.
inline Figure MeansFigure(std::string name, bool differences = false) {
  Figure figure;
  figure.name = std::move(name);
  figure.differences = differences;
  return figure;
}

MeanPoint PointOf(std::string label, int x, std::string facet, const ct::report::Summary& summary);

// Every series' values counted on the same bins: Sturges' number of bins over all values, on
// round bin widths (1, 2 or 5 times a power of ten, at least `leastWidth`). No bars where no
// series has a value.
std::vector<HistogramBar> SharedHistogram(
    const std::vector<std::pair<std::string, std::vector<double>>>& series, double leastWidth);

// {"figures": [{"name", "differences", "means": [{label, x, facet, mean, ci95, n}, ...]},
// {"name", "histogram": [{label, from, below, count}, ...]} or {"name", "unavailable": true}]}
nlohmann::json FiguresJson(const std::vector<Figure>& figures);

}  // namespace ct::experiment
