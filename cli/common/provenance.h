// --provenance DIR: a run's outputs written into a folder of their own, beside the run's
// provenance (provenance_crate.h), so that the folder can be published, cited and replayed as
// it stands. The report goes to DIR/report.csv (.json, .txt for a table; a shard's to
// DIR/shard-K-of-N.json), or to the plain file name --output gives, and clarvel-cli's series to
// the plain file name --series gives; ro-crate-metadata.json is put in place with them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/common/option_values.h"
#include "cli/common/options.h"
#include "cli/common/provenance_crate.h"
#include "common/report/report_origin.h"

namespace ct::cli {

inline constexpr std::string_view kProvenanceOption = "--provenance";

// Makes the folder where it is missing (its parent must exist); refuses a path that is
// something else, naming --provenance.
void MakeCrateFolder(const std::string& folder);

// The report's name in the crate: the one --output gives (a plain file name), or the standard
// one for its form.
std::string ReportNameInCrate(const RunOptions& run, const std::optional<std::string>& given);
// A plain file name for an output in the crate; refuses one with a folder in it.
std::string PlainName(std::string_view option, const std::string& name);

// The outputs as written in the folder: each one's name, the option that named it, digest and
// size, read back from the files just put in place.
std::vector<CrateOutput> OutputsInCrate(
    const std::string& folder,
    const std::vector<std::pair<std::string, std::string>>& namedBy);  // {option, name}

// The options of the command that makes the crate's outputs again: the job set's, then the
// form, the shard and each output by its name in the crate.
template <class Tool>
ct::report::CommandOptions CrateOptions(const ct::report::ToolResults<Tool>& results,
                                        const RunOptions& run,
                                        const std::vector<CrateOutput>& outputs) {
  ct::report::CommandOptions options = ct::report::EquivalentOptions<Tool>(results);
  if (run.sharded) {
    options.emplace_back("--shard",
                         std::to_string(run.shard.index) + "/" + std::to_string(run.shard.count));
  } else {
    options.emplace_back(std::string(ct::report::kOutputFormatSetting.option),
                         ct::report::kOutputFormatSetting.NameOf(run.format));
  }
  for (const CrateOutput& output : outputs)
    options.emplace_back(output.option, output.name);
  return options;
}

// Writes the crate of a run into its folder, whole or not at all.
void WriteCrate(const std::string& folder, const CrateRun& run);

// The reports made from here on say they were made at `seconds` (a replay's, the time
// recorded), as SOURCE_DATE_EPOCH would.
void PinReportTime(std::int64_t seconds);

// A folder of the system's temporary ones for one replay's outputs, removed with them.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& prefix);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace ct::cli
