/*
 * Computes the summary figures of a measure and turns numbers into text with to_chars, which does
 * not depend on the locale.
 */
#include "cli/common/report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace ct::cli {

// For 2, 4 and 6 the mean is 4, the squares add up to 8, and sd is the root of 8 / 2, so 2. No
// values give all zeros.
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

std::string ShortestText(double value) {
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

// Wide enough for the largest double in full, 309 digits, and its decimals.
std::string FixedText(double value, int decimals) {
  // A sign, 309 digits and the point leave room for 89 decimals.
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, decimals);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace ct::cli
