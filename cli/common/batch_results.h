// The raw results of a batch: for every combination of a tool's settings, each job's own
// result in job order, and the batch seed. The reports compute their statistics from these.
#pragma once

#include <cstdint>
#include <vector>

namespace ct::cli {

template <class Settings, class JobResult>
struct CombinationResult {
  Settings settings;
  std::vector<JobResult> jobs;  // in job order
};

template <class Settings, class JobResult>
struct BatchResult {
  std::uint64_t seed = 0;
  std::vector<CombinationResult<Settings, JobResult>> combinations;
};

// jobs[c] holds the results of combinations[c].
template <class Settings, class JobResult>
BatchResult<Settings, JobResult> ResultsOf(std::uint64_t seed,
                                           const std::vector<Settings>& combinations,
                                           std::vector<std::vector<JobResult>> jobs) {
  BatchResult<Settings, JobResult> results{seed, {}};
  for (std::size_t c = 0; c < combinations.size(); ++c) {
    results.combinations.push_back(
        CombinationResult<Settings, JobResult>{combinations[c], std::move(jobs[c])});
  }
  return results;
}

}  // namespace ct::cli
