// A measure across the jobs of a combination, always computed from the per-job values in job
// order, so that the sums (and so every digit) never depend on threads, shards or front end;
// with the half-width of the 95 % confidence interval of its mean (Student-t).
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include <nlohmann/json.hpp>

namespace ct::report {

struct Summary {
  std::size_t n = 0;
  double mean = 0.0;
  double sd = 0.0;  // sample standard deviation (n - 1); 0 for a single job
  double min = 0.0;
  double max = 0.0;
  // t(0.975, n - 1) · sd / √n: the mean's interval is mean ± ci95. None below two values.
  std::optional<double> ci95;
};

Summary Summarize(std::span<const double> values);

// {"ci95": ..., "mean": ..., "sd": ...}, ci95 null where there is no interval; every field
// null where there are no values at all (no job finished).
nlohmann::json StatisticJson(const Summary& summary);

}  // namespace ct::report
