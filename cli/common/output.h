// Where the results go: a result file that appears whole or not at all, or standard output;
// and the seed named on standard error beside a table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ct::cli {

// The text goes to a temporary file beside the target, which is renamed into place at the
// end. The temporary file is created when the output is opened, before any job runs, so an
// unwritable target is reported at once and no existing file is ever truncated. Without a
// path (or with "-") the text goes to standard output.
class AtomicOutput {
 public:
  // option: the option that named the path, for the error message (e.g. "--output").
  AtomicOutput(std::string option, std::string path);
  ~AtomicOutput();
  AtomicOutput(const AtomicOutput&) = delete;
  AtomicOutput& operator=(const AtomicOutput&) = delete;

  // Writes the whole text and puts the file in place; throws UsageError on failure.
  void Commit(const std::string& text);

 private:
  std::string option_;
  std::string path_;
  std::string temporaryPath_;
  int descriptor_ = -1;
};

// Writes "<program>: seed S" on standard error, so that a run whose seed came from the clock
// can be repeated from its table.
void ReportSeed(std::string_view program, std::uint64_t seed);

}  // namespace ct::cli
