// What a Tamsel2 job leaves, from which its statistics are computed in job order: its
// averages of M, Pd and Var over its runs and the runs behind each, by group and period.
#pragma once

#include <cstdint>

#include "perception/model/job_state.h"

namespace ct::perception::batch {

struct TamselJobResult {
  GroupPeriodTable<double> M{};
  GroupPeriodTable<double> Pd{};
  GroupPeriodTable<double> Var{};
  GroupPeriodTable<std::int32_t> ValidRuns{};
};

}  // namespace ct::perception::batch
