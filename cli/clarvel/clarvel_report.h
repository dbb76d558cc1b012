// The results of a Clarvel batch as a table, CSV or JSON: for each combination the
// settings, the seed, the number of jobs, the periods per job and, per level, its size,
// the women's share at the end of the job and the mean score, each as mean and sd across
// the jobs.
#pragma once

#include <string>

#include "cli/clarvel/clarvel_job.h"
#include "cli/clarvel/clarvel_settings.h"
#include "cli/common/batch_results.h"
#include "cli/common/output_format.h"

namespace ct::cli::clarvel {

using ClarvelCombinationResult = CombinationResult<ClarvelSettings, ClarvelJobResult>;
using ClarvelBatchResult = BatchResult<ClarvelSettings, ClarvelJobResult>;

std::string FormatResults(const ClarvelBatchResult& batch, OutputFormat format);

}  // namespace ct::cli::clarvel
