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
#include <vector>

#include <nlohmann/json.hpp>

#include "common/no_observer.h"
#include "common/report/combination_summary.h"
#include "common/report/job_records.h"
#include "common/report/job_set_results.h"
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
                                 const typename T::JobResult& result, int job, const Record& record,
                                 ShownFields shown) {
  { T::kProgram } -> std::convertible_to<std::string_view>;
  { T::SettingsToJson(settings, shown) } -> std::same_as<nlohmann::json>;
  { T::JobToJson(job, result, settings) } -> std::same_as<nlohmann::json>;
  { T::SettingsFromJson(record) } -> std::same_as<typename T::Settings>;
  { T::JobFromJson(record, settings) } -> std::same_as<typename T::JobResult>;
};

// The settings shown are those of the whole job set (ShownIn its combinations).
template <class T>
concept ReportedModel =
    requires(std::ostream& out, std::uint64_t seed, bool compared, ShownFields shown,
             const CombinationResults<typename T::Settings, typename T::JobResult>& combination) {
  { T::kProgram } -> std::convertible_to<std::string_view>;               // the JSON names it
  { T::CsvHeader(compared, shown) } -> std::convertible_to<std::string>;  // ends with a newline
  T::WriteTableBlock(out, seed, combination, shown);  // its heading lines and rows
  T::WriteCsvRows(out, seed, combination, shown);
  // The entry's fields besides "seed" and "jobs", "settings" among them.
  { T::JsonFields(combination, shown) } -> std::same_as<nlohmann::json>;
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
  // The settings the job set shows (by default, those this combination shows).
  template <class Settings>
  static nlohmann::json SettingsToJson(const Settings& settings, ShownFields shown) {
    return SettingsRecord(Derived::kSchema, settings, shown);
  }
  template <class Settings>
  static nlohmann::json SettingsToJson(const Settings& settings) {
    return SettingsRecord(Derived::kSchema, settings);
  }
  static auto SettingsFromJson(const Record& record) {
    return SettingsFromRecord(Derived::kSchema, record);
  }
  // A shard's record of a job and a page worker's, without the job's number: its lists hold
  // the places of a job of its settings.
  template <class JobResult, class Settings>
  static nlohmann::json ResultToJson(const JobResult& result, const Settings& settings) {
    return ResultRecord<JobResult>(Derived::kRecords, Derived::kMeasures.places.For(settings),
                                   result);
  }
  template <class JobResult, class Settings>
  static nlohmann::json JobToJson(int job, const JobResult& result, const Settings& settings) {
    nlohmann::json record = ResultToJson(result, settings);
    record["job"] = job;
    return record;
  }
  // Throws RecordError on a record the tool would not have written, a list of another length
  // than the settings' places among them.
  template <class Settings>
  static auto JobFromJson(const Record& record, const Settings& settings) {
    return ResultFromRecord<typename Derived::JobResult>(
        Derived::kRecords, Derived::kMeasures.places.For(settings), record);
  }

  static std::string CsvHeader(bool compared, ShownFields shown) {
    return MeasuresCsvHeader<Derived>(compared, shown);
  }
  template <class Combination>
  static void WriteTableBlock(std::ostream& out, std::uint64_t seed, const Combination& combination,
                              ShownFields shown) {
    WriteMeasuresTable<Derived>(out, seed, combination, SummarizeCombination<Derived>(combination),
                                shown);
  }
  template <class Combination>
  static void WriteCsvRows(std::ostream& out, std::uint64_t seed, const Combination& combination,
                           ShownFields shown) {
    WriteMeasuresCsv<Derived>(out, seed, combination, SummarizeCombination<Derived>(combination),
                              shown);
  }
  template <class Combination>
  static nlohmann::json JsonFields(const Combination& combination, ShownFields shown) {
    return MeasuresJson<Derived>(combination, SummarizeCombination<Derived>(combination), shown);
  }
};

}  // namespace ct::report
