// What tamsel-cli writes: for each combination the settings, the seed, the number of jobs
// and, for each group and period, M, Pd and Var (mean and sd across the jobs of each job's
// averages) and the mean number of valid runs. It records no series.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/common/job_pool.h"
#include "cli/common/job_set.h"
#include "cli/tamsel/tamsel_job.h"

namespace ct::cli::tamsel {

using TamselCombinationResults = CombinationResults<TamselSettings, TamselJobResult>;

struct TamselReport {
  using Series = NoSeries;
  static Series OpenSeries(const TamselOptions&, const JobSet<TamselSettings>&) { return {}; }

  static constexpr std::string_view kCsvHeader =
      "rate,dist,runs,seed,jobs,group,period,M_mean,M_sd,Pd_mean,Pd_sd,Var_mean,Var_sd,"
      "valid_runs\n";
  static void WriteTableBlock(std::ostream& out, std::uint64_t seed,
                              const TamselCombinationResults& combination);
  static void WriteCsvRows(std::ostream& out, std::uint64_t seed,
                           const TamselCombinationResults& combination);
  static nlohmann::json JsonFields(const TamselCombinationResults& combination);
};

}  // namespace ct::cli::tamsel
