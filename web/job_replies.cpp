/*
 * Runs one whole job from a seed and writes its end state as a JSON object into the caller's
 * reply. Each function makes a new RandomSource, runs the job on the caller's scratch state and
 * only then reads that state back through WriteLevels or WriteCells. Jobs running at the same time
 * therefore need scratch states and replies of their own.
 */
#include "web/job_replies.h"

#include "common/random_source.h"
#include "organisation/model/clarvel_job.h"
#include "perception/batch/batch_job.h"

namespace ct::web {

using ct::organisation::kLevels;
using ct::perception::GroupPeriodTable;
using ct::perception::kGroups;
using ct::perception::kPeriodsPerRun;

namespace {

// The array has one entry more than there are levels so that level n sits at index n; index 0 is
// not written.
template <class Cell>
void WriteLevels(std::string_view name, const std::array<Cell, kLevels + 1>& byLevel,
                 JsonText& reply) {
  reply.key(name);
  reply.beginArray();
  for (int level = 1; level <= kLevels; ++level)
    reply.number(byLevel[static_cast<std::size_t>(level)]);
  reply.endArray();
}

// Flattens the table one group after another, leaving out index 0 of both dimensions. With 5
// periods, group 2's period 1 is the sixth number: (2 - 1) * 5 + 1.
template <class Cell>
void WriteCells(std::string_view name, const GroupPeriodTable<Cell>& table, JsonText& reply) {
  reply.key(name);
  reply.beginArray();
  for (std::size_t group = 1; group <= kGroups; ++group) {
    for (std::size_t period = 1; period <= kPeriodsPerRun; ++period)
      reply.number(table[group][period]);
  }
  reply.endArray();
}

}  // namespace

void WriteClarvelJob(const ct::organisation::OrganisationSettings& settings, std::uint64_t seed,
                     ct::organisation::Organisation& org, JsonText& reply) {
  ct::RandomSource source(seed);
  ct::organisation::RunClarvelJob(org, settings, source);
  reply.beginObject();
  reply.key("periods");
  reply.number(org.PeriodNo);
  WriteLevels("women", org.FemaleCount, reply);
  WriteLevels("mean_score", org.MeanScore, reply);
  reply.endObject();
}

void WriteTamsel2Job(const ct::perception::PerceptionSettings& settings, std::int32_t runs,
                     std::uint64_t seed, ct::perception::batch::BatchJobState& state,
                     JsonText& reply) {
  ct::RandomSource source(seed);
  ct::perception::batch::RunBatchJob(state, settings, runs, source);
  // After the job the totals hold the averages over the runs.
  reply.beginObject();
  WriteCells("M", state.TotalM, reply);
  WriteCells("Pd", state.TotalPd, reply);
  WriteCells("Var", state.TotalVar, reply);
  WriteCells("valid_runs", state.ValidRuns, reply);
  reply.endObject();
}

}  // namespace ct::web
