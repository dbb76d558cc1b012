/*
 * Turns the page's requests into JSON replies for planning an experiment, running it chunk by
 * chunk and reading a finished report back. A model is chosen by text at run time, while the
 * experiment code is a template over its job set: Models finds the type, and Run hides it behind
 * virtual calls, so a session holds one pointer whichever model it is. Begin must succeed first;
 * then NextBlocks hands out work, ChunkBack takes records in, and Figures and Report read what has
 * come back. Plan, Description and ReadToolReport are static and leave the running experiment
 * alone.
 */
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
#include "common/experiment/model_figures.h"
#include "common/experiment/plan_json.h"
#include "common/report/record_reader.h"
#include "registry/models.h"

namespace ct::web {

namespace {

using ct::registry::Models;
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
  // Held by reference, so a reader must not outlive the request; here each one is a temporary of a
  // single call.
  const json& request;

  std::optional<std::string> operator()(std::string_view field) const {
    const auto found = request.find(field);
    // A value that is not a string counts as left out: {"jobs": 100} reads as no jobs field,
    // {"jobs": "100"} gives the text 100.
    if (found == request.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
  }
};

// The model a request names; the registry's first where it names none.
std::string ModelOf(const json& request) {
  std::string first;
  Models::ForEach([&](auto model) {
    // ForEach goes on through the later models, so the test for empty keeps the first name.
    if (first.empty()) first = decltype(model)::kName;
  });
  return RequestTexts{request}("model").value_or(first);
}

bool CompareOf(const json& request) {
  // Only the text 1 turns the comparison on; the number 1, not being a string, reads as absent.
  return RequestTexts{request}("compare").value_or("") == "1";
}

template <class JobSet>
Reading<ct::experiment::ExperimentPlan<JobSet>> PlanOf(const json& request) {
  return ct::experiment::ReadExperimentPlan<JobSet>(RequestTexts{request}, CompareOf(request),
                                                    Naming::Fields, kPageJobs);
}

}  // namespace

// The experiment on the page, of whichever model it is of.
struct ExperimentSession::Run {
  // Needed because the session's run_ deletes a ModelRun through this base.
  virtual ~Run() = default;
  virtual json ChunkBack(std::size_t combination, std::string_view records) = 0;
  virtual json NextBlocks() = 0;
  virtual json Figures() const = 0;
  virtual json Report() const = 0;
};

namespace {

template <class JobSet>
class ModelRun final : public ExperimentSession::Run {
 public:
  explicit ModelRun(ct::experiment::ExperimentPlan<JobSet> plan) : experiment_(std::move(plan)) {}

  json ChunkBack(std::size_t combination, std::string_view records) override {
    // The records go in before Held is asked, so the reply takes this chunk into account.
    experiment_.AddChunk(combination, records);
    return {{"held", experiment_.Held()}};
  }
  json NextBlocks() override {
    json blocks = json::array();
    for (const ct::experiment::Block& block : experiment_.NextBlocks())
      blocks.push_back(
          {{"combination", block.combination}, {"from", block.from}, {"below", block.below}});
    // Done is asked after NextBlocks, so the flag describes the state in which these blocks leave
    // the experiment.
    return json{{"blocks", std::move(blocks)}, {"done", experiment_.Done()}};
  }
  json Figures() const override {
    const auto results = experiment_.ResultsSoFar();
    std::vector<ct::experiment::Figure> figures = ct::experiment::ModelFiguresOf<JobSet>(results);
    // Only a plan with a precision has a half-width to aim at; its figure goes after the model's
    // own.
    if (const auto& precision = experiment_.plan().precision) {
      figures.push_back(ct::experiment::PrecisionFigure(experiment_.schedule(), results,
                                                        JobSet::kSchema, precision->halfWidth));
    }
    return ct::experiment::FiguresJson(figures);
  }
  json Report() const override {
    const ct::experiment::ReportFiles files = experiment_.Report();
    return json{{"csv", files.csv}, {"json", files.json}, {"stopped", files.stopped}};
  }

 private:
  ct::experiment::ExperimentRun<JobSet> experiment_;
};

}  // namespace

// Constructor and destructor are defined here because the header only declares Run, and unique_ptr
// needs the whole type to delete it.
ExperimentSession::ExperimentSession() = default;
ExperimentSession::~ExperimentSession() = default;

json ExperimentSession::Description() {
  json models = json::array();
  Models::ForEach(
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
  // The lambda is compiled for each model but runs for the named one only. It hands its answer out
  // through reply, since the plan's type differs from model to model; WithName gives false for an
  // unknown name.
  if (!Models::WithName(model, [&](auto jobSet) {
        const auto plan = PlanOf<decltype(jobSet)>(request);
        reply = plan.ok() ? ct::experiment::PlanJson(plan.value()) : Error(plan.refusal());
      }))
    return Error(Models::UnknownName("model", model));
  return reply;
}

json ExperimentSession::Begin(const json& request) {
  // The old experiment goes before anything is checked, so a refused request leaves none, and
  // NextBlocks, ChunkBack, Figures and Report then answer that none has begun.
  run_.reset();
  if (!request.is_object()) return Error("the request is not an object of fields");
  json reply;
  const std::string model = ModelOf(request);
  if (!Models::WithName(model, [&](auto jobSet) {
        using JobSet = decltype(jobSet);
        auto plan = PlanOf<JobSet>(request);
        if (!plan.ok()) {
          reply = Error(plan.refusal());
        } else if (!plan.value().seed) {
          // Plan gives a reply without a seed too; it is refused only here, where jobs are about
          // to run.
          reply = Error(kSeedSetting.Refusal(kSeedSetting.field, "") +
                        ": an experiment needs its seed");
        } else {
          // The reply is made first, since the next line moves the plan away.
          reply = ct::experiment::PlanJson(plan.value());
          run_ = std::make_unique<ModelRun<JobSet>>(std::move(plan.value()));
        }
      }))
    return Error(Models::UnknownName("model", model));
  return reply;
}

json ExperimentSession::ChunkBack(int combination, std::string_view records) {
  if (!run_) return Error("no experiment has begun");
  // Checked before the cast below: -1 as a size_t would become the largest index there is.
  if (combination < 0) return Error("combination: counted from 0");
  try {
    return run_->ChunkBack(static_cast<std::size_t>(combination), records);
  } catch (const RecordError& error) {
    return Error(std::string("the jobs sent back: ") + error.what());
  }
}

json ExperimentSession::NextBlocks() {
  if (!run_) return Error("no experiment has begun");
  return run_->NextBlocks();
}

json ExperimentSession::Figures() const {
  if (!run_) return Error("no experiment has begun");
  return run_->Figures();
}

json ExperimentSession::Report() const {
  if (!run_) return Error("no experiment has begun");
  return run_->Report();
}

json ExperimentSession::ReadToolReport(std::string_view name, std::string_view text) {
  std::string file(1, '\'');
  file.append(name).push_back('\'');
  const std::string allowed =
      "; allowed: the JSON report of " +
      Models::NamesInWords([](auto model) { return std::string(decltype(model)::kProgram); }) +
      " (--format json, of a run or of merge)";
  try {
    // With exceptions off, malformed text comes back as a discarded value, which the next line
    // turns into a refusal like the others.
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
    // The report names the tool that wrote it, and so its model.
    const Record program = root.Field("program");
    const std::string tool = program.Text();
    json reply;
    const bool known = Models::WithTool(tool, [&](auto model) {
      using JobSet = decltype(model);
      // Seed and jobs are read for each entry before the figures are computed from the same
      // results; label and finished are added to the entries afterwards.
      json entries = json::array();
      for (std::size_t i = 0; i < results.Length(); ++i) {
        const Record entry = results.Item(i);
        // The seed is sent as text because a page's script reads JSON numbers as doubles, which
        // hold whole numbers exactly only up to 2^53: 9007199254740993 would arrive as
        // 9007199254740992.
        entries.push_back(
            {{"seed", std::to_string(entry.Field(kSeedSetting.field).Count(kSeedSetting))},
             {"jobs", entry.Field(kJobsSetting.field).Count(kJobsSetting)}});
      }
      // Filled by ModelReportFigures; the loop below needs one count for each result, in the same
      // order.
      std::vector<int> finished;
      const auto figures = ct::experiment::ModelReportFigures<JobSet>(results, finished);
      for (std::size_t i = 0; i < results.Length(); ++i) {
        const auto settings = JobSet::SettingsFromJson(results.Item(i).Field("settings"));
        entries[i]["label"] = CombinationLabel(JobSet::kSchema, settings);
        entries[i]["finished"] = finished[i];
      }
      bool stopped = false;
      if (const auto mark = root.OptionalField("stopped")) {
        // Read only for its check: the number itself is dropped, and the mark's presence is what
        // sets stopped.
        mark->Field("jobs_asked").Count(kJobsSetting);
        stopped = true;
      }
      // FiguresJson wraps its list in an object, so the inner list is taken out to stand beside
      // the entries.
      reply = {{"model", JobSet::kName},
               {"program", JobSet::kProgram},
               {"stopped", stopped},
               {"entries", std::move(entries)},
               {"figures", ct::experiment::FiguresJson(figures)["figures"]}};
    });
    // No model has this tool, so the lambda never ran and reply is still null.
    if (!known)
      program.Refuse("is '" + tool + "', not " + Models::NamesInWords([](auto model) {
                       return std::string(decltype(model)::kProgram);
                     }));
    return reply;
  } catch (const RecordError& error) {
    return Error(file + ": " + error.what() + allowed);
  } catch (const std::exception& error) {
    // Reached by errors other than a refused record, such as a type error of the JSON library.
    return Error(file + " cannot be read (" + error.what() + ")" + allowed);
  }
}

}  // namespace ct::web
