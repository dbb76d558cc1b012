#include "web/modules/experiment_session.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "common/experiment/experiment_run.h"
#include "common/experiment/model_description.h"
#include "common/experiment/plan_json.h"
#include "common/report/record_reader.h"
#include "web/modules/experiment_models.h"

namespace ct::web {

namespace {

using ct::report::Record;
using ct::report::RecordError;
using nlohmann::json;

// The most jobs one page runs and holds (the comparison's twins included); a larger batch is
// the tools' work, on as many machines as it takes.
constexpr ct::experiment::JobLimit kPageJobs{
    50'000, "more with the command-line tools, sharded over several machines"};

json Error(const std::string& line) {
  return {{"error", line}};
}

// The request's text for a field, where it gives one.
struct RequestTexts {
  const json& request;

  std::optional<std::string> operator()(std::string_view field) const {
    const auto found = request.find(field);
    if (found == request.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
  }
};

std::string ModelOf(const json& request) {
  return RequestTexts{request}("model").value_or(
      std::string(std::tuple_element_t<0, ExperimentModels>::kModel));
}

bool CompareOf(const json& request) {
  return RequestTexts{request}("compare").value_or("") == "1";
}

template <class JobSet>
Reading<ct::experiment::ExperimentPlan<JobSet>> PlanOf(const json& request) {
  return ct::experiment::ReadExperimentPlan<JobSet>(RequestTexts{request}, CompareOf(request),
                                                    Naming::Fields, kPageJobs);
}

}  // namespace

// The experiment on the page, of one model or the other.
struct ExperimentSession::Run {
  std::variant<ct::experiment::ExperimentRun<ct::organisation::ClarvelJobSet>,
               ct::experiment::ExperimentRun<ct::perception::batch::TamselJobSet>>
      experiment;
};

ExperimentSession::ExperimentSession() = default;
ExperimentSession::~ExperimentSession() = default;

json ExperimentSession::Description() {
  json models = json::array();
  ForEachExperimentModel(
      [&](auto model) { models.push_back(ct::experiment::ModelDescription<decltype(model)>()); });
  // The seed is the job set's, one for whichever model runs.
  return {{"models", std::move(models)},
          {"seed",
           {{"field", kSeedSetting.field},
            {"label", "Seed"},
            {"allowed", kSeedSetting.Allowed()},
            {"standard", "from the clock"}}}};
}

json ExperimentSession::Plan(const json& request) {
  if (!request.is_object()) return Error("the request is not an object of fields");
  json reply;
  const std::string model = ModelOf(request);
  if (!WithExperimentModel(model, [&](auto jobSet) {
        const auto plan = PlanOf<decltype(jobSet)>(request);
        reply = plan.ok() ? ct::experiment::PlanJson(plan.value()) : Error(plan.refusal());
      }))
    return Error(UnknownModel(model));
  return reply;
}

json ExperimentSession::Begin(const json& request) {
  run_.reset();
  if (!request.is_object()) return Error("the request is not an object of fields");
  json reply;
  const std::string model = ModelOf(request);
  if (!WithExperimentModel(model, [&](auto jobSet) {
        using JobSet = decltype(jobSet);
        auto plan = PlanOf<JobSet>(request);
        if (!plan.ok()) {
          reply = Error(plan.refusal());
        } else if (!plan.value().seed) {
          reply = Error(kSeedSetting.Refusal(kSeedSetting.field, "") +
                        ": an experiment needs its seed");
        } else {
          reply = ct::experiment::PlanJson(plan.value());
          run_ = std::make_unique<Run>(
              Run{ct::experiment::ExperimentRun<JobSet>(std::move(plan.value()))});
        }
      }))
    return Error(UnknownModel(model));
  return reply;
}

json ExperimentSession::ChunkBack(int combination, std::string_view records) {
  if (!run_) return Error("no experiment has begun");
  try {
    return std::visit(
        [&](auto& experiment) -> json {
          if (combination < 0) return Error("combination: counted from 0");
          experiment.AddChunk(static_cast<std::size_t>(combination), records);
          return {{"held", experiment.Held()}};
        },
        run_->experiment);
  } catch (const RecordError& error) {
    return Error(std::string("the jobs sent back: ") + error.what());
  }
}

json ExperimentSession::NextBlocks() {
  if (!run_) return Error("no experiment has begun");
  return std::visit(
      [](auto& experiment) {
        json blocks = json::array();
        for (const ct::experiment::Block& block : experiment.NextBlocks())
          blocks.push_back(
              {{"combination", block.combination}, {"from", block.from}, {"below", block.below}});
        return json{{"blocks", std::move(blocks)}, {"done", experiment.Done()}};
      },
      run_->experiment);
}

json ExperimentSession::Figures() const {
  if (!run_) return Error("no experiment has begun");
  return std::visit(
      [](const auto& experiment) {
        using JobSet = typename std::decay_t<decltype(experiment)>::Tool;
        const auto results = experiment.ResultsSoFar();
        std::vector<ct::experiment::Figure> figures = JobSet::Figures(results);
        if (const auto& precision = experiment.plan().precision) {
          figures.push_back(ct::experiment::PrecisionFigure(experiment.schedule(), results,
                                                            JobSet::kSchema, precision->halfWidth));
        }
        return ct::experiment::FiguresJson(figures);
      },
      run_->experiment);
}

json ExperimentSession::Report() const {
  if (!run_) return Error("no experiment has begun");
  return std::visit(
      [](const auto& experiment) {
        const ct::experiment::ReportFiles files = experiment.Report();
        return json{{"csv", files.csv}, {"json", files.json}, {"stopped", files.stopped}};
      },
      run_->experiment);
}

json ExperimentSession::ReadToolReport(std::string_view name, std::string_view text) {
  std::string file(1, '\'');
  file.append(name).push_back('\'');
  const std::string allowed =
      "; allowed: the JSON report of clarvel-cli or tamsel-cli (--format json, of a run or of "
      "merge)";
  try {
    const json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) throw RecordError("", "is not JSON");
    const Record root(parsed);
    if (!parsed.is_object()) root.Refuse("is not a report (no object of fields)");
    if (root.OptionalField("partial"))
      root.Refuse(
          "is a shard's partial result, not a report: merge the shards with the tool's merge "
          "and open what it writes");
    const Record results = root.Field("results");
    if (results.Length() == 0) results.Refuse("is empty");
    // Each tool's results list their own rows (Clarvel's levels); the last model takes what
    // no other does.
    std::size_t chosen = std::tuple_size_v<ExperimentModels> - 1;
    std::size_t index = 0;
    ForEachExperimentModel([&](auto model) {
      if (index < chosen && results.Item(0).json().contains(decltype(model)::kReportRows))
        chosen = index;
      ++index;
    });
    json reply;
    index = 0;
    ForEachExperimentModel([&](auto model) {
      using JobSet = decltype(model);
      if (index++ != chosen) return;
      json entries = json::array();
      for (std::size_t i = 0; i < results.Length(); ++i) {
        const Record entry = results.Item(i);
        entries.push_back(
            {{"seed", std::to_string(entry.Field(kSeedSetting.field).Count(kSeedSetting))},
             {"jobs", entry.Field(kJobsSetting.field).Count(kJobsSetting)}});
      }
      std::vector<int> finished;
      const auto figures = JobSet::ReportFigures(results, finished);
      for (std::size_t i = 0; i < results.Length(); ++i) {
        const auto settings = JobSet::SettingsFromJson(results.Item(i).Field("settings"));
        entries[i]["label"] = CombinationLabel(JobSet::kSchema, settings);
        entries[i]["finished"] = finished[i];
      }
      bool stopped = false;
      if (const auto mark = root.OptionalField("stopped")) {
        mark->Field("jobs_asked").Count(kJobsSetting);
        stopped = true;
      }
      reply = {{"model", JobSet::kModel},
               {"program", JobSet::kProgram},
               {"stopped", stopped},
               {"entries", std::move(entries)},
               {"figures", ct::experiment::FiguresJson(figures)["figures"]}};
    });
    return reply;
  } catch (const RecordError& error) {
    return Error(file + ": " + error.what() + allowed);
  } catch (const std::exception& error) {
    return Error(file + " cannot be read (" + error.what() + ")" + allowed);
  }
}

}  // namespace ct::web
