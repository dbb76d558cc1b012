// A measure across the jobs of a combination, always computed from the per-job values in job
// order, so that the sums (and so every digit) never depend on threads, shards or front end.
#pragma once

#include <span>

#include <nlohmann/json.hpp>

namespace ct::report {

struct Summary {
  double mean = 0.0;
  double sd = 0.0;  // sample standard deviation (n - 1); 0 for a single job
  double min = 0.0;
  double max = 0.0;
};

Summary Summarize(std::span<const double> values);

// {"mean": ..., "sd": ...}
nlohmann::json MeanSdJson(const Summary& summary);

}  // namespace ct::report
