// The results of a Tamsel2 batch as a table, CSV or JSON: for each combination the
// settings, the seed, the number of jobs and, for each group and period, M, Pd and Var
// (mean and sd across the jobs of each job's averages) and the mean number of valid runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/common/output_format.h"
#include "cli/tamsel/tamsel_job.h"
#include "cli/tamsel/tamsel_settings.h"

namespace ct::cli::tamsel {

struct TamselCombinationResult {
  TamselSettings settings;
  std::vector<TamselJobResult> jobs;  // in job order
};

struct TamselBatchResult {
  std::uint64_t seed = 0;
  std::vector<TamselCombinationResult> combinations;
};

std::string FormatResults(const TamselBatchResult& batch, OutputFormat format);

}  // namespace ct::cli::tamsel
