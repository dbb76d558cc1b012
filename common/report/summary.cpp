#include "common/report/summary.h"

#include <algorithm>
#include <cmath>

namespace ct::report {

Summary Summarize(std::span<const double> values) {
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

nlohmann::json MeanSdJson(const Summary& summary) {
  return {{"mean", summary.mean}, {"sd", summary.sd}};
}

}  // namespace ct::report
