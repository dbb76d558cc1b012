/*
 * Boils a combination's per-job values down to count, mean, spread, extremes and interval, then
 * writes mean, sd and interval as JSON.
 */
#include "common/report/summary.h"

#include <algorithm>
#include <cmath>

#include "common/statistics/t_quantile.h"

namespace ct::report {

Summary Summarize(std::span<const double> values) {
  Summary summary;
  summary.n = values.size();
  if (values.empty()) return summary;
  double sum = 0.0;
  for (const double value : values)
    sum += value;
  summary.mean = sum / static_cast<double>(values.size());
  double squares = 0.0;
  for (const double value : values)
    squares += (value - summary.mean) * (value - summary.mean);
  // For 1, 2, 3 the mean is 2, squares is 2 and sd is √(2 / 2) = 1; a single value skips this, as
  // n - 1 would be 0.
  if (values.size() > 1) {
    const auto n = static_cast<double>(values.size());
    summary.sd = std::sqrt(squares / (n - 1.0));
    summary.ci95 = statistics::TQuantile975(static_cast<std::int64_t>(values.size()) - 1) *
                   summary.sd / std::sqrt(n);
  }
  // Both iterators can be dereferenced, since an empty span has returned above.
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  summary.min = *low;
  summary.max = *high;
  return summary;
}

nlohmann::json StatisticJson(const Summary& summary) {
  if (summary.n == 0) return {{"ci95", nullptr}, {"mean", nullptr}, {"sd", nullptr}};
  return {{"ci95", summary.ci95 ? nlohmann::json(*summary.ci95) : nlohmann::json(nullptr)},
          {"mean", summary.mean},
          {"sd", summary.sd}};
}

}  // namespace ct::report
