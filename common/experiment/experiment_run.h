// An experiment as the page runs it: its plan, and the records its workers send back chunk by
// chunk, gathered into the job set's results through the tools' own readers, so that what
// the page draws and writes is made by the tools' own summaries and report code from the same
// results: its CSV and JSON are the bytes the tool writes for the same settings and seed. A
// run stopped before every job ended reports the jobs that had finished, in job order, and
// says so (stopped_report.h). Reading records refuses with exceptions.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/experiment/experiment_plan.h"
#include "common/experiment/precision.h"
#include "common/experiment/results_gathering.h"
#include "common/experiment/stopped_report.h"
#include "common/report/record_reader.h"
#include "common/report/report.h"

namespace ct::experiment {

template <class JobSet>
class ExperimentRun {
 public:
  using Tool = JobSet;

  // The plan must have its seed.
  explicit ExperimentRun(ExperimentPlan<Tool> plan)
      : plan_(std::move(plan)),
        gathering_(plan_.seed.value_or(0), plan_.jobs, ct::report::Shard{}, plan_.combinations,
                   plan_.compared, std::optional<int>(0)),
        schedule_(
            plan_.precision,
            plan_.precision ? FindModelStatistic<Tool>(plan_.precision->statistic) : std::nullopt,
            plan_.jobs, plan_.combinations.size()) {}

  const ExperimentPlan<Tool>& plan() const { return plan_; }

  // The blocks of jobs to run next, once every block handed out before has come back (every
  // job of a plan without a precision at once); none when the run is done. A run that stops
  // at a precision hands out a combination's next block as the jobs so far say.
  std::vector<Block> NextBlocks() {
    if (done_ || Held() < handedOut_) return {};
    const std::vector<Block> blocks = schedule_.NextBlocks(gathering_.ResultsSoFar());
    int furthest = 0;
    for (const Block& block : blocks) {
      furthest = std::max(furthest, block.below);
      handedOut_ += static_cast<std::size_t>(block.below - block.from);
    }
    gathering_.Grow(furthest);
    done_ = blocks.empty();
    return blocks;
  }
  bool Done() const { return done_; }

  // Each combination's half-width after each of its blocks, where the run aims at a precision.
  const PrecisionSchedule<Tool>& schedule() const { return schedule_; }

  // The records of a chunk of combination c as a worker replied ("[{"job": j, ...}, ...]").
  // Throws RecordError, naming the field, on a record the tools would not have written, a job
  // outside the plan or given twice.
  void AddChunk(std::size_t c, std::string_view records) {
    const nlohmann::json parsed = nlohmann::json::parse(records, nullptr, false);
    const std::string path = "combinations[" + std::to_string(c) + "].jobs";
    if (parsed.is_discarded()) throw ct::report::RecordError(path, "is not JSON");
    if (c >= gathering_.combinations())
      throw ct::report::RecordError(path, "is of no combination of the plan");
    gathering_.AddRecords(c, ct::report::Record(parsed, path));
  }

  std::size_t Held() const {
    std::size_t held = 0;
    for (std::size_t c = 0; c < gathering_.combinations(); ++c)
      held += gathering_.Held(c);
    return held;
  }
  bool Whole() const { return gathering_.Whole(); }

  // The jobs back so far, in job order: what the plots show while the run goes on.
  ToolResults<Tool> ResultsSoFar() const {
    ToolResults<Tool> results = gathering_.ResultsSoFar();
    for (std::size_t c = 0; c < results.combinations.size(); ++c)
      results.combinations[c].precision = schedule_.Outcome(c);
    return results;
  }

  // The tool's CSV and JSON of the jobs back, marked where the run was stopped before its
  // blocks were done.
  ReportFiles Report() const {
    const ToolResults<Tool> results = ResultsSoFar();
    ReportFiles files{ct::report::FormatResults<Tool>(results, ct::report::OutputFormat::Csv),
                      ct::report::FormatResults<Tool>(results, ct::report::OutputFormat::Json),
                      !done_ || Held() < handedOut_};
    if (files.stopped) {
      files.csv = MarkStoppedCsv(files.csv, plan_.jobs);
      files.json = MarkStoppedJson(files.json, plan_.jobs);
    }
    return files;
  }

 private:
  ExperimentPlan<Tool> plan_;
  ResultsGathering<Tool> gathering_;
  PrecisionSchedule<Tool> schedule_;
  std::size_t handedOut_ = 0;  // jobs of the blocks handed out so far
  bool done_ = false;
};

}  // namespace ct::experiment
