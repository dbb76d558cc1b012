/*
 * Turns job summaries and raw values into the numbers of plots, and the finished plots into JSON.
 * PointOf makes one point of a means plot and SharedHistogram the bars of a histogram; callers
 * store these in a Figure, which FiguresJson then writes out. The functions share no state, so the
 * only order is to fill a figure before writing it.
 */
#include "common/experiment/figures.h"

#include <algorithm>
#include <cmath>

namespace ct::experiment {

MeanPoint PointOf(std::string label, int x, std::string facet, const ct::report::Summary& summary) {
  MeanPoint point{std::move(label), x, std::move(facet), std::nullopt, summary.ci95, summary.n};
  // With no jobs the mean stays unset, so it reaches the JSON as null and not as a measured 0.
  if (summary.n > 0) point.mean = summary.mean;
  return point;
}

namespace {

// The round width of bins that split [low, high] into about `bins`.
double BinWidth(double low, double high, std::size_t bins, double leastWidth) {
  const double step = (high - low) / static_cast<double>(bins);
  // Equal values give a step of 0, which has no logarithm; leastWidth must be above zero, as the
  // caller divides by the width.
  if (!(step > 0.0)) return leastWidth;
  const double power = std::pow(10.0, std::floor(std::log10(step)));
  const double error = step / power;
  // The limits are the geometric means of neighbouring factors: a step of 4.86 has power 1 and
  // lies between 3.16 and 7.07, so the width is 5.
  const double factor = error >= std::sqrt(50.0)   ? 10.0
                        : error >= std::sqrt(10.0) ? 5.0
                        : error >= std::sqrt(2.0)  ? 2.0
                                                   : 1.0;
  return std::max(factor * power, leastWidth);
}

}  // namespace

std::vector<HistogramBar> SharedHistogram(
    const std::vector<std::pair<std::string, std::vector<double>>>& series, double leastWidth) {
  std::vector<double> all;
  for (const auto& [label, values] : series)
    all.insert(all.end(), values.begin(), values.end());
  // Must come before the extremes are dereferenced and the logarithm of the count is taken.
  if (all.empty()) return {};
  const auto [lowest, highest] = std::minmax_element(all.begin(), all.end());
  const auto sturges = static_cast<std::size_t>(std::ceil(std::log2(all.size()))) + 1;
  const double width = BinWidth(*lowest, *highest, sturges, leastWidth);
  const double first = std::floor(*lowest / width) * width;
  // Bins include their lower edge but not their upper, hence the one more: 50 values from 3 to 37
  // ask for 7 bins, get width 5 and first 0, and end with 8 bins up to 40.
  const auto bins = static_cast<std::size_t>(std::floor((*highest - first) / width)) + 1;
  std::vector<HistogramBar> bars;
  for (const auto& [label, values] : series) {
    std::vector<std::size_t> counts(bins, 0);
    for (const double value : values) {
      const auto bin = static_cast<std::size_t>(std::floor((value - first) / width));
      ++counts[std::min(bin, bins - 1)];
    }
    // Empty bins get bars too, so each series has the same number of bars, even one without
    // values.
    for (std::size_t bin = 0; bin < bins; ++bin) {
      const double from = first + static_cast<double>(bin) * width;
      bars.push_back({label, from, from + width, counts[bin]});
    }
  }
  return bars;
}

nlohmann::json FiguresJson(const std::vector<Figure>& figures) {
  nlohmann::json list = nlohmann::json::array();
  const auto optional = [](const std::optional<double>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
  };
  for (const Figure& figure : figures) {
    nlohmann::json entry = {{"name", figure.name},
                            {"differences", figure.differences},
                            {"title", figure.look.title},
                            {"x_label", figure.look.xLabel},
                            {"y_label", figure.look.yLabel},
                            {"x_name", figure.look.xName},
                            {"facet_name", figure.look.facetName}};
    if (figure.target) entry["target"] = *figure.target;
    // Unavailable wins over a histogram, and a histogram over means; a histogram that is set but
    // has no bars is still written, as an empty list.
    if (figure.unavailable) {
      entry["unavailable"] = true;
      entry["note"] = figure.note;
    } else if (figure.histogram) {
      nlohmann::json bars = nlohmann::json::array();
      for (const HistogramBar& bar : *figure.histogram) {
        bars.push_back(
            {{"label", bar.label}, {"from", bar.from}, {"below", bar.below}, {"count", bar.count}});
      }
      entry["histogram"] = std::move(bars);
    } else {
      nlohmann::json means = nlohmann::json::array();
      for (const MeanPoint& point : figure.means) {
        means.push_back({{"label", point.label},
                         {"x", point.x},
                         {"facet", point.facet},
                         {"mean", optional(point.mean)},
                         {"ci95", optional(point.ci95)},
                         {"n", point.n}});
      }
      entry["means"] = std::move(means);
    }
    list.push_back(std::move(entry));
  }
  return {{"figures", std::move(list)}};
}

}  // namespace ct::experiment
