// Whole seeded jobs of both models, answered with each job's raw values in the layout of the
// command-line tools' partial results, so a page and `--shard 1/1` can be compared value for
// value: Clarvel's periods and, per level 1..8, the women and the mean score at the end of
// the job; Tamsel2's M, Pd, Var and valid runs per group 1..2 and period 1..5, group 1 first.
#pragma once

#include <cstdint>

#include "organisation/model/organisation.h"
#include "organisation/model/settings.h"
#include "perception/batch/batch_job_state.h"
#include "perception/model/settings.h"
#include "web/json_text.h"

namespace ct::web {

// org and state are the caller's scratch state, overwritten by the job.
void WriteClarvelJob(const ct::organisation::OrganisationSettings& settings, std::uint64_t seed,
                     ct::organisation::Organisation& org, JsonText& reply);

void WriteTamsel2Job(const ct::perception::PerceptionSettings& settings, std::int32_t runs,
                     std::uint64_t seed, ct::perception::batch::BatchJobState& state,
                     JsonText& reply);

}  // namespace ct::web
