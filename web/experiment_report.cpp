/*
 * Rebuilds an experiment's results from the records the page collected and formats them as CSV and
 * JSON through the tools' report code. ExperimentReport parses the text and picks the tool by its
 * program field; Reports then calls ReadCollection, which puts the records in job order and notes
 * in Collected whether any job is absent. Only in that case are both finished texts marked as a
 * stopped run's. Input that is refused leaves as a RecordError, so no partial report is returned.
 */
#include "web/experiment_report.h"

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/job_set_settings.h"
#include "common/report/record_reader.h"
#include "common/report/report.h"
#include "organisation/batch/clarvel_job_set.h"
#include "perception/batch/tamsel_job_set.h"

namespace ct::web {

namespace {

using ct::report::OutputFormat;
using ct::report::Record;
using ct::report::RecordError;
using nlohmann::json;

struct Collected {
  int jobsAsked = 0;
  bool whole = true;  // every job of every combination finished
};

// The records of every combination, each job in its place; a run stopped early leaves gaps,
// which its report closes up.
template <class Tool>
ct::report::ToolResults<Tool> ReadCollection(const Record& root, Collected& collected) {
  ct::report::ToolResults<Tool> results;
  // The seed comes as text: a JavaScript number holds only 53 bits.
  const Record seed = root.Field(kSeedSetting.field);
  const std::optional<std::uint64_t> seedValue = kSeedSetting.Read(seed.Text());
  // Refuse throws, so seedValue holds a value on the next line.
  if (!seedValue) seed.Refuse("is not " + kSeedSetting.Allowed());
  results.seed = *seedValue;
  collected.jobsAsked = root.Field(kJobsSetting.field).Count(kJobsSetting);
  const Record combinations = root.Field("combinations");
  for (std::size_t c = 0; c < combinations.Length(); ++c) {
    const Record combination = combinations.Item(c);
    // One slot per job asked lets the chunks arrive in any order. With 6 jobs, a chunk of jobs 4
    // and 5 followed by one of 0 and 1 leaves slots 2 and 3 empty; the loop below then keeps 0, 1,
    // 4, 5 and clears `whole`.
    std::vector<std::optional<typename Tool::JobResult>> jobs(
        static_cast<std::size_t>(collected.jobsAsked));
    const Record chunks = combination.Field("chunks");
    for (std::size_t k = 0; k < chunks.Length(); ++k) {
      const Record chunk = chunks.Item(k);
      for (std::size_t i = 0; i < chunk.Length(); ++i) {
        const Record record = chunk.Item(i);
        // The bounds keep the job number within the slots, as it is used as an index right after.
        const auto job =
            static_cast<std::size_t>(record.Field("job").Whole(0, collected.jobsAsked - 1));
        if (jobs[job]) record.Field("job").Refuse("is given twice");
        jobs[job] = Tool::JobFromJson(record);
      }
    }
    auto& whole = results.combinations.emplace_back();
    whole.settings = Tool::SettingsFromJson(combination.Field("settings"));
    for (auto& job : jobs) {
      if (job) {
        whole.jobs.push_back(*job);
      } else {
        collected.whole = false;
      }
    }
  }
  if (results.combinations.empty()) combinations.Refuse("is empty");
  return results;
}

// The CSV of a stopped run: every line one column longer.
std::string MarkedCsv(const std::string& csv, int jobsAsked) {
  // Relies on each line, the last included, ending in a newline, since the next line starts after
  // the one found. With 10 jobs asked, the lines "a,b" and "1,2" become "a,b,jobs_asked" and
  // "1,2,10".
  std::string marked;
  std::size_t start = 0;
  bool header = true;
  while (start < csv.size()) {
    const std::size_t end = csv.find('\n', start);
    marked.append(csv, start, end - start);
    marked += ',';
    marked += header ? std::string("jobs_asked") : std::to_string(jobsAsked);
    marked += '\n';
    header = false;
    start = end + 1;
  }
  return marked;
}

// The JSON of a stopped run: the report's results, and what they are.
std::string MarkedJson(const std::string& text, int jobsAsked) {
  // The library's json type keeps its keys sorted, so "stopped" takes its alphabetical place among
  // the report's fields, not the end.
  json report = json::parse(text);
  report["stopped"] = {
      {"jobs_asked", jobsAsked},
      {"note",
       "stopped before every job ended: each result is of the jobs that had finished (its "
       "jobs field), not of jobs 0 to jobs - 1 of the seed, so no whole run gives these "
       "numbers"}};
  return report.dump(2) + "\n";
}

template <class Tool>
ExperimentReports Reports(const Record& root) {
  Collected collected;
  const ct::report::ToolResults<Tool> results = ReadCollection<Tool>(root, collected);
  ExperimentReports reports{ct::report::FormatResults<Tool>(results, OutputFormat::Csv),
                            ct::report::FormatResults<Tool>(results, OutputFormat::Json)};
  // A whole run's texts are returned untouched, which keeps them byte for byte what FormatResults
  // wrote.
  if (!collected.whole) {
    reports.csv = MarkedCsv(reports.csv, collected.jobsAsked);
    reports.json = MarkedJson(reports.json, collected.jobsAsked);
  }
  return reports;
}

}  // namespace

ExperimentReports ExperimentReport(std::string_view collected) {
  // With exceptions switched off, parse returns a discarded value for bad text, so the caller gets
  // a RecordError here as for any other refusal.
  const json parsed = json::parse(collected, nullptr, false);
  if (parsed.is_discarded()) throw RecordError("", "the collection is not JSON");
  const Record root(parsed);
  const std::string program = root.Field("program").Text();
  if (program == ct::organisation::ClarvelJobSet::kProgram)
    return Reports<ct::organisation::ClarvelJobSet>(root);
  if (program == ct::perception::batch::TamselJobSet::kProgram)
    return Reports<ct::perception::batch::TamselJobSet>(root);
  root.Field("program").Refuse("is '" + program + "', not clarvel-cli or tamsel-cli");
}

}  // namespace ct::web
