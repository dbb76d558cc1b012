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
#include "common/settings_schema.h"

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

// What a plot says: its title, its axes' titles, the name of its x in its data table and of
// its facets (none where it has none).
struct FigureLook {
  std::string title;
  std::string xLabel;
  std::string yLabel;
  std::string xName;
  std::string facetName;
};

// A plot, found by the page by its name (a statistic's, "-difference" added for its
// comparison). A plot of
// differences has a line at zero.
struct Figure {
  std::string name;
  FigureLook look;
  std::string note;  // why an unavailable plot is not drawn
  std::vector<MeanPoint> means;
  std::optional<std::vector<HistogramBar>> histogram;  // a histogram instead of means
  bool differences = false;
  bool unavailable = false;      // needs each job's values, which a report does not hold
  std::optional<double> target;  // a line the plot aims at (a precision's half-width)
};

// A plot of means, still empty; a plot of differences has a line at zero.
inline Figure MeansFigure(std::string name, bool differences = false, FigureLook look = {}) {
  Figure figure;
  figure.name = std::move(name);
  figure.differences = differences;
  figure.look = std::move(look);
  return figure;
}

MeanPoint PointOf(std::string label, int x, std::string facet, const ct::report::Summary& summary);

// Every series' values counted on the same bins: Sturges' number of bins over all values, on
// round bin widths (1, 2 or 5 times a power of ten, at least `leastWidth`). No bars where no
// series has a value.
std::vector<HistogramBar> SharedHistogram(
    const std::vector<std::pair<std::string, std::vector<double>>>& series, double leastWidth);

// {"figures": [{"name", "differences", "title", "x_label", "y_label", "x_name", "facet_name",
// then "means": [{label, x, facet, mean, ci95, n}, ...], "histogram": [{label, from, below,
// count}, ...] or "unavailable": true with its "note"}]}
nlohmann::json FiguresJson(const std::vector<Figure>& figures);

// A precision run's plot: each combination's half-width (as the point's mean) after each of
// its blocks, against the jobs run, and the target.
template <class Schedule, class Results, class Schema>
Figure PrecisionFigure(const Schedule& schedule, const Results& results, const Schema& schema,
                       double target) {
  Figure figure = MeansFigure(
      "precision", false,
      {"Half-width of the 95 % interval of the statistic aimed at, after each block of jobs",
       "Jobs run", "Half-width", "Jobs", ""});
  figure.target = target;
  for (std::size_t c = 0; c < results.combinations.size(); ++c) {
    const std::string label = CombinationLabel(schema, results.combinations[c].settings);
    for (const auto& [jobs, halfWidth] : schedule.History(c))
      figure.means.push_back(
          MeanPoint{label, jobs, "", halfWidth, std::nullopt, static_cast<std::size_t>(jobs)});
  }
  return figure;
}

}  // namespace ct::experiment
