// What a model package declares, once, for every front end that runs its job sets (the tools,
// the browser's modules and pages, the bindings): its names, its settings' schema and its
// measures' schema, the raw result of one job with the schema of its record, the job itself
// (and its twin where the comparison runs one), and the few sentences of its reports. Every
// record, summary, report, reader, plot and precision target is made from these declarations
// (ModelPackage below, and the experiment service); a model's package and its line in the
// registry are all a new model needs.
#pragma once

#include <concepts>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/no_observer.h"
#include "common/report/combination_summary.h"
#include "common/report/job_records.h"
#include "common/report/measures.h"
#include "common/report/measures_report.h"
#include "common/report/record_reader.h"
#include "common/report/settings_records.h"
#include "common/setting_table.h"

namespace ct::report {

// The parts of the contract each piece of the service needs, so that a test can run the
// piece on a small model of its own: running jobs (the job, which tells an observer after
// each period and ends when the observer throws, and the periods it is expected to take),
// records (its name, its settings and job results as records and back, the readers refusing
// with a RecordError what they would not have written) and reports (one combination in each
// form; the CSV's header has the comparison's columns where the job set was compared).
template <class T>
concept JobRunner = std::default_initializable<typename T::Scratch> &&
    std::default_initializable<typename T::JobResult> &&
    requires(typename T::Scratch& scratch, const typename T::Settings& settings,
             std::uint64_t seed) {
  { T::RunJob(scratch, settings, seed, NoObserver{}) } -> std::same_as<typename T::JobResult>;
  { T::ExpectedPeriods(settings) } -> std::convertible_to<double>;
};

template <class T>
concept RecordedModel = requires(const typename T::Settings& settings,
                                 const typename T::JobResult& result, int job,
                                 const Record& record) {
  { T::kProgram } -> std::convertible_to<std::string_view>;
  { T::SettingsToJson(settings) } -> std::same_as<nlohmann::json>;
  { T::JobToJson(job, result) } -> std::same_as<nlohmann::json>;
  { T::SettingsFromJson(record) } -> std::same_as<typename T::Settings>;
  { T::JobFromJson(record) } -> std::same_as<typename T::JobResult>;
};

template <class T>
concept ReportedModel =
    requires(std::ostream& out, std::uint64_t seed, bool compared,
             const CombinationResults<typename T::Settings, typename T::JobResult>& combination) {
  { T::kProgram } -> std::convertible_to<std::string_view>;        // the JSON names it
  { T::CsvHeader(compared) } -> std::convertible_to<std::string>;  // ends with a newline
  T::WriteTableBlock(out, seed, combination);                      // its heading lines and rows
  T::WriteCsvRows(out, seed, combination);
  // The entry's fields besides "seed" and "jobs", "settings" among them.
  { T::JsonFields(combination) } -> std::same_as<nlohmann::json>;
};

// A whole model package: the parts above, made by ModelPackage from its declarations.
template <class M>
concept Model = JobRunner<M> && RecordedModel<M> && ReportedModel<M> && requires(int pairs) {
  { M::kName } -> std::convertible_to<std::string_view>;         // "clarvel": pages, registry
  { M::kProgram } -> std::convertible_to<std::string_view>;      // its tool: "clarvel-cli"
  { M::kTitle } -> std::convertible_to<std::string_view>;        // "Clarvel"
  { M::kDescription } -> std::convertible_to<std::string_view>;  // the tool's help
  { M::kComparison } -> std::convertible_to<std::string_view>;   // what --compare adds
  M::kSchema;    // the settings (common/settings_schema.h)
  M::kMeasures;  // the statistics (measures.h)
  M::kRecords;   // the raw result's record (job_records.h)
  { M::kJobs } -> std::convertible_to<WholeSetting<int>>;  // with the tool's standard count
  // The line above the comparison's rows in a table.
  { M::ComparisonIntro(pairs) } -> std::convertible_to<std::string>;
};

// The records and the report a model's declarations make, as the members every front end
// calls (Derived::SettingsToJson, ...): derive a package from ModelPackage<Package>.
template <class Derived>
struct ModelPackage {
  template <class Settings>
  static nlohmann::json SettingsToJson(const Settings& settings) {
    return SettingsRecord(Derived::kSchema, settings);
  }
  static auto SettingsFromJson(const Record& record) {
    return SettingsFromRecord(Derived::kSchema, record);
  }
  // A shard's record of a job and a page worker's, without the job's number.
  template <class JobResult>
  static nlohmann::json ResultToJson(const JobResult& result) {
    return ResultRecord<JobResult>(Derived::kRecords, Derived::kMeasures.places, result);
  }
  template <class JobResult>
  static nlohmann::json JobToJson(int job, const JobResult& result) {
    nlohmann::json record = ResultToJson(result);
    record["job"] = job;
    return record;
  }
  // Throws RecordError on a record the tool would not have written.
  static auto JobFromJson(const Record& record) {
    return ResultFromRecord<typename Derived::JobResult>(Derived::kRecords,
                                                         Derived::kMeasures.places, record);
  }

  static std::string CsvHeader(bool compared) { return MeasuresCsvHeader<Derived>(compared); }
  template <class Combination>
  static void WriteTableBlock(std::ostream& out, std::uint64_t seed,
                              const Combination& combination) {
    WriteMeasuresTable<Derived>(out, seed, combination, SummarizeCombination<Derived>(combination));
  }
  template <class Combination>
  static void WriteCsvRows(std::ostream& out, std::uint64_t seed, const Combination& combination) {
    WriteMeasuresCsv<Derived>(out, seed, combination, SummarizeCombination<Derived>(combination));
  }
  template <class Combination>
  static nlohmann::json JsonFields(const Combination& combination) {
    return MeasuresJson<Derived>(combination, SummarizeCombination<Derived>(combination));
  }
};

}  // namespace ct::report
