// A run's provenance as a Workflow Run RO-Crate (the Process Run Crate profile, on RO-Crate
// 1.1): a folder holding the run's outputs and ro-crate-metadata.json, which says which program
// and version made them, with which command line and settings (each option a PropertyValue, in
// the command's order), when, and each output file with its size and SHA-256. Reading a crate
// back gives what a replay needs: the options to run again, the time to make the report at, and
// the digests the outputs must have.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/report/report_origin.h"

namespace ct::cli {

inline constexpr std::string_view kCrateFile = "ro-crate-metadata.json";

// An output of the run: the file in the crate, the option that named it, and its bytes'
// digest and size.
struct CrateOutput {
  std::string name;    // "report.csv", in the crate's folder
  std::string option;  // "--output"
  std::string encodingFormat;
  std::string sha256;
  std::uint64_t size = 0;
};

struct CrateRun {
  std::string program;      // "clarvel-cli": the tool whose command makes the outputs again
  std::string version;      // the project's
  std::string description;  // what the program does
  std::string madeBy;       // what ran it where not the tool itself: "clarvel_tamsel (Python)"
  ct::report::CommandOptions options;  // the whole command, outputs by their names in the crate
  std::uint64_t seed = 0;
  std::int64_t started = 0;  // seconds since the epoch
  std::int64_t made = 0;     // when the report was made: its "created"
  std::vector<CrateOutput> outputs;
};

nlohmann::json CrateJson(const CrateRun& run);

// What a crate that `program` wrote holds; throws UsageError naming the crate and the field at
// fault for any other file.
CrateRun ReadCrate(const std::string& folder, std::string_view program);

// The whole file; none where it cannot be read, errno saying why.
std::optional<std::string> ReadWholeFile(const std::string& path);

// The MIME type of an output by its name's ending: text/csv, application/json, text/plain.
std::string EncodingFormatOf(std::string_view name);

}  // namespace ct::cli
