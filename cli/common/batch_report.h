// The frame of a batch's report in its three forms. A table is one block per combination,
// the blocks parted by a blank line; CSV is one header, then every combination's rows;
// JSON is {"results": [...]} with one entry per combination holding its seed and number
// of jobs beside the tool's own fields. A tool's report fills in how one combination
// reads in each form: its settings, its columns and its summaries.
#pragma once

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/common/batch_results.h"
#include "cli/common/output_format.h"
#include "cli/common/statistics.h"

namespace ct::cli {

template <class Settings, class JobResult>
class BatchReport {
 public:
  using Combination = CombinationResult<Settings, JobResult>;
  using Batch = BatchResult<Settings, JobResult>;

  virtual ~BatchReport() = default;

  std::string Format(const Batch& batch, OutputFormat format) const {
    switch (format) {
      case OutputFormat::Table:
        return Table(batch);
      case OutputFormat::Csv:
        return Csv(batch);
      case OutputFormat::Json:
        return Json(batch);
    }
    return {};
  }

 protected:
  static nlohmann::json MeanSd(const Summary& summary) {
    return {{"mean", summary.mean}, {"sd", summary.sd}};
  }

 private:
  // The block of one combination: its heading lines and its rows.
  virtual void WriteTableBlock(std::ostream& out, std::uint64_t seed,
                               const Combination& combination) const = 0;
  virtual std::string CsvHeader() const = 0;  // ends with a newline
  virtual void WriteCsvRows(std::ostream& out, std::uint64_t seed,
                            const Combination& combination) const = 0;
  // The entry's fields besides "seed" and "jobs", "settings" among them.
  virtual nlohmann::json JsonFields(const Combination& combination) const = 0;

  std::string Table(const Batch& batch) const {
    std::ostringstream out;
    bool first = true;
    for (const Combination& combination : batch.combinations) {
      if (!first) out << '\n';
      first = false;
      WriteTableBlock(out, batch.seed, combination);
    }
    return out.str();
  }

  std::string Csv(const Batch& batch) const {
    std::ostringstream out;
    out << CsvHeader();
    for (const Combination& combination : batch.combinations)
      WriteCsvRows(out, batch.seed, combination);
    return out.str();
  }

  std::string Json(const Batch& batch) const {
    nlohmann::json results = nlohmann::json::array();
    for (const Combination& combination : batch.combinations) {
      nlohmann::json entry = JsonFields(combination);
      entry["seed"] = batch.seed;
      entry["jobs"] = combination.jobs.size();
      results.push_back(std::move(entry));
    }
    return nlohmann::json{{"results", std::move(results)}}.dump(2) + "\n";
  }
};

}  // namespace ct::cli
