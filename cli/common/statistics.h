// Summaries across the jobs of a combination, always computed from the per-job values in
// job order, so that the sums (and so every digit) never depend on threads or shards.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

namespace ct::cli {

struct Summary {
  double mean = 0.0;
  double sd = 0.0;  // sample standard deviation (n - 1); 0 for a single job
  double min = 0.0;
  double max = 0.0;
};

inline Summary Summarize(std::span<const double> values) {
  Summary summary;
  if (values.empty()) return summary;
  double sum = 0.0;
  for (const double value : values)
    sum += value;
  summary.mean = sum / static_cast<double>(values.size());
  double squares = 0.0;
  for (const double value : values)
    squares += (value - summary.mean) * (value - summary.mean);
  if (values.size() > 1) summary.sd = std::sqrt(squares / static_cast<double>(values.size() - 1));
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  summary.min = *low;
  summary.max = *high;
  return summary;
}

}  // namespace ct::cli
