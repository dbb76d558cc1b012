/*
 * Turns class records into the JSON that pages show and into the texts derived from them: page
 * addresses, command lines and large-run keys. ClassView walks the groups by index, and that index
 * ties together the record's settings, the activity's groups, the pooled jobs and the model's
 * figure. Only submissions that exist and are not removed enter the pooled numbers, while the rows
 * for single students still show removed ones. Results are kept in raw units and multiplied by the
 * activity's scale on the way out; predictions pass through unscaled. Nothing here changes a
 * record.
 */
#include "class/class_views.h"

#include <algorithm>
#include <span>

#include "class/class_codes.h"
#include "class/request_readers.h"
#include "common/job_seed.h"
#include "common/report/summary.h"

namespace ct::classroom {

namespace {

using json = nlohmann::json;

// Percent-encodes each byte that is not a letter, a digit or one of - _ . ~ so that a setting
// cannot break the query string. For '%', byte 0x25, the high half gives 2 and the low half 5,
// hence "%25".
std::string Escaped(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // The cast matters for bytes above 127: a negative char is not allowed in isalnum, and
    // shifting it would index outside the digits.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kDigits[byte >> 4];
      out += kDigits[byte & 15];
    }
  }
  return out;
}

// A summary in the activity's shown units: {"n", "mean", "sd", "ci95", "min", "max"}, the
// numbers null where there are none.
json SummaryJson(const std::vector<double>& values, double scale) {
  const ct::report::Summary summary = ct::report::Summarize(values);
  json out = {{"n", summary.n}};
  // One factor serves the mean, the spread and the extremes alike, because the change of unit is a
  // pure multiplication. With scale 100, a mean of 0.5 and an sd of 0.1 become 50 and 10.
  const auto number = [&](double value) {
    return summary.n == 0 ? json(nullptr) : json(value * scale);
  };
  out["mean"] = number(summary.mean);
  out["sd"] = number(summary.sd);
  out["min"] = number(summary.min);
  out["max"] = number(summary.max);
  // The interval has its own test, since it is optional and may be absent even when there are
  // values.
  out["ci95"] = summary.ci95 ? json(*summary.ci95 * scale) : json(nullptr);
  return out;
}

json ShownOrNull(const std::optional<double>& value, double scale) {
  return value ? json(*value * scale) : json(nullptr);
}

// Gives only the fields the activity's page has. One without a setting is left out, not set to
// null.
json SettingsJson(const Activity& activity, const SettingTexts& settings) {
  json out = json::object();
  for (const std::string_view field : activity.pageFields) {
    const auto found = settings.find(field);
    if (found != settings.end()) out[std::string(field)] = found->second;
  }
  return out;
}

// The one rule for what counts in pooled results; the jobs, the command line and the group counts
// all go through it.
bool Pooled(const Student& student) {
  return student.submission && !student.submission->removed;
}

// The students in job order within each group.
std::vector<const Student*> InJobOrder(const ClassRecord& record, int group) {
  // The pointers lead into record.students, so they hold only while the record lives and that
  // vector is not changed.
  std::vector<const Student*> students;
  for (const Student& student : record.students) {
    if (student.group == group) students.push_back(&student);
  }
  std::sort(students.begin(), students.end(),
            [](const Student* a, const Student* b) { return a->job < b->job; });
  return students;
}

}  // namespace

// The seed is derived each time from the class seed, the group and the job, so changing any of the
// three for an existing student would change the run that belongs to them.
std::uint64_t StudentSeed(const ClassRecord& record, const Student& student) {
  return JobSeed(record.seed, static_cast<std::uint64_t>(student.group),
                 static_cast<std::uint64_t>(student.job));
}

std::string ProgramAddress(const Activity& activity, const SettingTexts& settings,
                           std::uint64_t seed) {
  std::string address = std::string(activity.program) + ".html?";
  // Fields follow the activity's order and each ends in "&", so the seed can always be added last;
  // with no fields the result is just "page.html?seed=7".
  for (const std::string_view field : activity.pageFields) {
    const auto found = settings.find(field);
    if (found == settings.end()) continue;
    address.append(Escaped(field)).append("=").append(Escaped(found->second)).append("&");
  }
  return address + "seed=" + std::to_string(seed);
}

std::vector<GroupJobs> PooledJobs(const ClassRecord& record) {
  std::vector<GroupJobs> groups;
  for (int g = 0; g < static_cast<int>(record.groups.size()); ++g) {
    // A group gets its entry even when it has no runs, so that positions in the result match group
    // numbers. ClassView relies on this for the figure.
    GroupJobs& jobs = groups.emplace_back();
    jobs.settings = record.groups[static_cast<std::size_t>(g)];
    for (const Student* student : InJobOrder(record, g)) {
      if (Pooled(*student)) jobs.records.push_back(student->submission->record);
    }
  }
  return groups;
}

// Each group must have pooled jobs 0 to N-1 with the same N of at least 1. Students at the end who
// have not submitted do no harm: with jobs 0 and 1 pooled and job 2 waiting, N is 2.
std::optional<std::string> PooledCommandLine(const ClassRecord& record) {
  std::optional<std::size_t> jobs;
  for (int g = 0; g < static_cast<int>(record.groups.size()); ++g) {
    std::size_t count = 0;
    for (const Student* student : InJobOrder(record, g)) {
      if (!Pooled(*student)) break;
      // A gap in the numbers ends it: with jobs 0 and 2, the second student has job 2 where count
      // is 1.
      if (student->job != static_cast<int>(count)) return std::nullopt;
      ++count;
    }
    // Jobs 0 to N-1 exactly: a run missing or removed in between breaks the job set.
    std::size_t pooled = 0;
    for (const Student* student : InJobOrder(record, g))
      pooled += Pooled(*student) ? 1 : 0;
    if (pooled != count || count == 0 || (jobs && *jobs != count)) return std::nullopt;
    jobs = count;
  }
  // Reached without a count only when the class has no groups.
  if (!jobs) return std::nullopt;
  return record.activity->model->CommandLine(record.groups, static_cast<int>(*jobs), record.seed);
}

std::string LargeRunKey(const Activity& activity, const SettingTexts& settings) {
  // The dumped text is the key itself, and the JSON object sorts its names, so equal contents give
  // equal text whatever the order of insertion. Adding or renaming an entry makes results kept
  // under the old keys unreachable.
  json key = {{"model", activity.model->Model()},         {"settings", settings},
              {"jobs", activity.largeRun.jobs},           {"seed", activity.largeRun.seed},
              {"overrides", activity.largeRun.overrides}, {"compared", activity.largeRun.compared}};
  // The statistic is the activity's: its id keeps runs of different statistics apart.
  key["statistic"] = activity.statistic;
  return key.dump();
}

// The numbers stay in raw units here, which lets LargeRunFromJson restore them; ClassView does the
// scaling for display.
json LargeRunJson(const LargeRun& run) {
  return {{"jobs", run.jobs},
          {"seed", run.seed},
          {"counted", run.counted},
          {"mean", run.mean},
          {"ci95", run.ci95 ? json(*run.ci95) : json(nullptr)},
          {"command", run.command},
          {"figure", run.figure}};
}

// Reads what LargeRunJson writes. Each name must be present, or at() throws; only ci95 may be
// null, which leaves the optional empty.
LargeRun LargeRunFromJson(const json& value) {
  LargeRun run;
  run.jobs = value.at("jobs").get<int>();
  run.seed = value.at("seed").get<std::uint64_t>();
  run.counted = value.at("counted").get<std::size_t>();
  run.mean = value.at("mean").get<double>();
  if (!value.at("ci95").is_null()) run.ci95 = value.at("ci95").get<double>();
  run.command = value.at("command").get<std::string>();
  run.figure = value.at("figure");
  return run;
}

json ClassView(const ClassRecord& record, const LargeRunOf& largeRun, bool teacher) {
  const Activity& activity = *record.activity;
  const double scale = activity.shown;
  json view = {{"type", "class"},
               {"version", record.version},
               {"code", ShownCode(record.code)},
               {"state", record.closed ? "closed" : "open"},
               {"expires", record.expires},
               {"activity",
                {{"id", activity.id},
                 {"title", activity.title},
                 {"program", activity.program},
                 {"programTitle", activity.programTitle},
                 {"statistic", activity.statistic},
                 {"unit", activity.unit},
                 {"question", activity.question}}}};
  // Taken once for the model's figure, which needs all groups together; the loop below counts and
  // scales each group by itself.
  const std::vector<GroupJobs> pooled = PooledJobs(record);
  json groups = json::array();
  for (int g = 0; g < static_cast<int>(record.groups.size()); ++g) {
    const SettingTexts& settings = record.groups[static_cast<std::size_t>(g)];
    std::vector<double> values;
    std::vector<double> predictions;
    int joined = 0;
    int submitted = 0;
    for (const Student* student : InJobOrder(record, g)) {
      // Counts narrow step by step. Of five students, one without a submission, one with a removed
      // one and one whose run gave no value, joined is 5, submitted 3 and values holds 2.
      ++joined;
      if (student->prediction) predictions.push_back(*student->prediction);
      if (!Pooled(*student)) continue;
      ++submitted;
      if (student->submission->value) values.push_back(*student->submission->value);
    }
    json shownValues = json::array();
    for (const double value : values)
      shownValues.push_back(value * scale);
    // The name comes from the activity by the same index, so a record may not have more groups
    // than its activity.
    json group = {{"name", activity.groups[static_cast<std::size_t>(g)].name},
                  {"settings", SettingsJson(activity, settings)},
                  {"joined", joined},
                  {"submitted", submitted},
                  {"values", std::move(shownValues)},
                  {"results", SummaryJson(values, scale)},
                  {"predictions", SummaryJson(predictions, 1.0)}};
    // An empty function is allowed and is tested first, since calling it would throw; a null
    // result likewise means no large run to show.
    if (const LargeRun* large = largeRun ? largeRun(record, g) : nullptr) {
      json shown = LargeRunJson(*large);
      // Replaces the raw mean from LargeRunJson with the shown one, or with null when no job was
      // counted.
      shown["mean"] = large->counted > 0 ? json(large->mean * scale) : json(nullptr);
      shown["ci95"] = ShownOrNull(large->ci95, scale);
      group["largeRun"] = std::move(shown);
    } else {
      group["largeRun"] = nullptr;
    }
    groups.push_back(std::move(group));
  }
  const json figure = activity.model->Figure(pooled);
  if (!figure.is_null()) {
    // A figure that is not null must hold an entry for each group as well as kind, measures and
    // observed, because reading a missing name from a const JSON value is undefined. The groups
    // are filled in before they are moved into the view.
    for (std::size_t g = 0; g < groups.size(); ++g)
      groups[g]["figure"] = figure["groups"][g];
    view["figure"] = figure["kind"];
    view["figureNames"] = {{"measures", figure["measures"]}, {"observed", figure["observed"]}};
  } else {
    view["figure"] = nullptr;
    view["figureNames"] = nullptr;
  }
  view["groups"] = std::move(groups);
  const auto command = PooledCommandLine(record);
  view["command"] = command ? json(*command) : json(nullptr);

  if (teacher) {
    // Seeds go out as text because a page's JavaScript numbers are exact only up to 2^53, while a
    // seed may use all 64 bits.
    view["seed"] = std::to_string(record.seed);
    json students = json::array();
    // The rows follow the record's own order, not job order. A removed submission still counts as
    // submitted here and keeps its value, with removed set beside it.
    for (const Student& student : record.students) {
      const bool submitted = student.submission.has_value();
      students.push_back(
          {{"id", student.id},
           {"nickname", student.nickname},
           {"hidden", student.nicknameHidden},
           {"group", student.group},
           {"job", student.job},
           {"seed", std::to_string(StudentSeed(record, student))},
           {"prediction", student.prediction ? json(*student.prediction) : json(nullptr)},
           {"submitted", submitted},
           {"removed", submitted && student.submission->removed},
           {"value", submitted ? ShownOrNull(student.submission->value, scale) : json(nullptr)}});
    }
    view["students"] = std::move(students);
  }
  return view;
}

json StudentView(const ClassRecord& record, const Student& student) {
  const Activity& activity = *record.activity;
  // The student's group must be a valid index into both the record's and the activity's groups;
  // neither access is checked.
  const SettingTexts& settings = record.groups[static_cast<std::size_t>(student.group)];
  const std::uint64_t seed = StudentSeed(record, student);
  json view = {{"student", student.id},
               {"code", ShownCode(record.code)},
               {"activity", activity.id},
               {"nickname", student.nickname},
               {"group", student.group},
               {"groupName", activity.groups[static_cast<std::size_t>(student.group)].name},
               {"settings", SettingsJson(activity, settings)},
               {"seed", std::to_string(seed)},
               {"address", ProgramAddress(activity, settings, seed)},
               {"prediction", student.prediction ? json(*student.prediction) : json(nullptr)},
               {"submitted", student.submission.has_value()},
               {"removed", student.submission && student.submission->removed}};
  // The value is null both without a submission and when the run gave none; the submitted entry
  // tells the two apart.
  view["value"] =
      student.submission ? ShownOrNull(student.submission->value, activity.shown) : json(nullptr);
  return view;
}

json ActivitiesJson() {
  json list = json::array();
  for (const Activity& activity : Activities()) {
    json fields = json::array();
    for (const std::string_view field : activity.pageFields) {
      fields.push_back({{"field", field}, {"values", activity.model->NamedValues(field)}});
    }
    json groups = json::array();
    for (const ActivityGroup& group : activity.groups) {
      SettingTexts shown;
      // Settings the page has no field for are left out of what the form gets.
      for (const std::string_view field : activity.pageFields) {
        const auto found = group.settings.find(field);
        if (found != group.settings.end()) shown[std::string(field)] = found->second;
      }
      groups.push_back({{"name", group.name}, {"settings", shown}});
    }
    // Stays null for an activity without a prediction. Otherwise its numbers must be set too, as
    // low and high are read through them.
    json prediction = nullptr;
    if (activity.prediction != nullptr)
      prediction = {{"question", activity.question},
                    {"allowed", activity.prediction->Allowed()},
                    {"low", activity.prediction->numbers->low},
                    {"high", activity.prediction->numbers->high}};
    list.push_back({{"id", activity.id},
                    {"title", activity.title},
                    {"about", activity.about},
                    {"program", activity.program},
                    {"programTitle", activity.programTitle},
                    {"statistic", activity.statistic},
                    {"unit", activity.unit},
                    {"fields", std::move(fields)},
                    {"groups", std::move(groups)},
                    {"prediction", std::move(prediction)},
                    {"days",
                     {{"standard", kKeepDaysSetting.standard},
                      {"low", kKeepDaysSetting.low},
                      {"high", kKeepDaysSetting.high}}}});
  }
  return list;
}

}  // namespace ct::classroom
