// An experiment as the page runs it: its plan, and the records its workers send back chunk by
// chunk, gathered into the job set's results through the tools' own readers, so that what
// the page draws and writes is made by the tools' own summaries and report code from the same
// results: its CSV and JSON are the bytes the tool writes for the same settings and seed. A
// run stopped before every job ended reports the jobs that had finished, in job order, and
// says so (stopped_report.h). Reading records refuses with exceptions: built where they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "common/experiment/experiment_plan.h"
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
                   plan_.compared) {}

  const ExperimentPlan<Tool>& plan() const { return plan_; }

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
  ToolResults<Tool> ResultsSoFar() const { return gathering_.ResultsSoFar(); }

  // The tool's CSV and JSON of the jobs back, marked where the run was stopped.
  ReportFiles Report() const {
    const ToolResults<Tool> results = gathering_.ResultsSoFar();
    ReportFiles files{ct::report::FormatResults<Tool>(results, ct::report::OutputFormat::Csv),
                      ct::report::FormatResults<Tool>(results, ct::report::OutputFormat::Json),
                      !gathering_.Whole()};
    if (files.stopped) {
      files.csv = MarkStoppedCsv(files.csv, plan_.jobs);
      files.json = MarkStoppedJson(files.json, plan_.jobs);
    }
    return files;
  }

 private:
  ExperimentPlan<Tool> plan_;
  ResultsGathering<Tool> gathering_;
};

}  // namespace ct::experiment
