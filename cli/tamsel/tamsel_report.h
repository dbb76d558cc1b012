// The results of a Tamsel2 batch as a table, CSV or JSON: for each combination the
// settings, the seed, the number of jobs and, for each group and period, M, Pd and Var
// (mean and sd across the jobs of each job's averages) and the mean number of valid runs.
#pragma once

#include <string>

#include "cli/common/batch_results.h"
#include "cli/common/output_format.h"
#include "cli/tamsel/tamsel_job.h"
#include "cli/tamsel/tamsel_settings.h"

namespace ct::cli::tamsel {

using TamselCombinationResult = CombinationResult<TamselSettings, TamselJobResult>;
using TamselBatchResult = BatchResult<TamselSettings, TamselJobResult>;

std::string FormatResults(const TamselBatchResult& batch, OutputFormat format);

}  // namespace ct::cli::tamsel
