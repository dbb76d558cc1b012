// The experiment page's side of the experiment service, on the page's main thread (the reports
// module): the models' descriptions for its form, an experiment's plan from its fields, the
// experiment it runs (the chunks its workers send back gathered, the plots of the jobs back so
// far, the tools' CSV and JSON at its end), and a report file read back for its plots. Every
// reply is JSON, {"error": "..."} with one line where an input is not allowed. Natively a
// library, for its tests.
#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ct::web {

class ExperimentSession {
 public:
  ExperimentSession();
  ~ExperimentSession();
  ExperimentSession(const ExperimentSession&) = delete;
  ExperimentSession& operator=(const ExperimentSession&) = delete;

  // {"models": [each model's description, common/experiment/model_description.h], "seed":
  // {"field", "label", "allowed", "standard"}}
  static nlohmann::json Description();

  // The request's fields are texts named as the tools' files name the settings ("model",
  // then the model's fields, "jobs", "seed") and "compare" ("1" or absent); a setting left out
  // takes its standard value. The reply is the plan (common/experiment/plan_json.h), read
  // last first as the tools read their options.
  static nlohmann::json Plan(const nlohmann::json& request);

  // As Plan, and the experiment on the page begins (its seed must be given): the one before it
  // is let go.
  nlohmann::json Begin(const nlohmann::json& request);
  // The blocks of jobs to run next, once all those handed out before have come back:
  // {"blocks": [{"combination", "from", "below"}, ...], "done": bool} (every job of a plan
  // without a precision in the first blocks; a precision run's as its jobs so far say).
  nlohmann::json NextBlocks();
  // The records a worker sent for a chunk of combination c: {"held": jobs back}.
  nlohmann::json ChunkBack(int combination, std::string_view records);
  // The plots of the jobs back so far (common/experiment/figures.h).
  nlohmann::json Figures() const;
  // {"csv": "...", "json": "...", "stopped": bool}: the tools' files of the jobs back.
  nlohmann::json Report() const;

  // {"model", "program", "stopped", "entries": [{"label", "seed" (text), "jobs", "finished"}, ...],
  // "figures": [...]}: what a report the tools wrote holds (--format json, of a run or of
  // merge), every field checked; a refusal names the file.
  static nlohmann::json ReadToolReport(std::string_view name, std::string_view text);

  // The experiment begun, of whichever model it is of.
  struct Run;

 private:
  std::unique_ptr<Run> run_;
};

}  // namespace ct::web
