// Where the results go: result files that appear whole or not at all, or standard output,
// every write checked; and the seed named on standard error beside a table.
#pragma once

#include <csignal>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli/common/interruption.h"
#include "common/printable_text.h"

namespace ct::cli {

// A result that could not be written in full (a full disk, an I/O error, standard output
// closed): the tool says where and why, exits with kWriteFailedExitCode, and leaves an older
// file of the same name as it was.
class WriteError : public std::runtime_error {
 public:
  explicit WriteError(const std::string& message) : std::runtime_error(PrintableText(message)) {}
};
inline constexpr int kWriteFailedExitCode = 1;

// Standard output went to a reader that is gone (`clarvel-cli | head -1`). The tool stops
// quietly, as standard tools do, with the status a shell shows for them (128 + SIGPIPE).
class ClosedPipe : public std::runtime_error {
 public:
  ClosedPipe() : std::runtime_error("standard output closed") {}
};
inline constexpr int kClosedPipeExitCode = 128 + SIGPIPE;

// A write to a closed pipe then fails with EPIPE instead of killing the tool, so that the
// tool can remove its temporary files first.
void ReportClosedPipesAsErrors();

// Writes all of text to standard output; throws WriteError, ClosedPipe, or Interrupted when a
// signal stops a write that is waiting for a slow reader.
void WriteToStandardOutput(std::string_view text);

// The text goes to a temporary file beside the target, which is renamed into place at the
// end. The temporary file is created when the output is opened, before any job runs, so an
// unwritable target is reported at once and no existing file is ever truncated. An existing
// target reached through symbolic links is the file they lead to, replaced so, the links kept.
// Without a path (or with "-") the text goes to standard output. A path that is no regular
// file (a character device such as /dev/null or a terminal, a pipe such as /dev/fd/63 of a
// shell's >(...)) or that names an open descriptor (/dev/stdout, /dev/fd/N, /proc/self/fd/N)
// is written as it stands, appended to, since there is no file to replace.
class AtomicOutput {
 public:
  // option: the option that named the path, for the error message (e.g. "--output").
  // Throws UsageError if the file cannot be created, or the path given is empty.
  AtomicOutput(std::string option, const std::optional<std::string>& path);
  ~AtomicOutput();  // removes the temporary file unless it was put in place
  AtomicOutput(const AtomicOutput&) = delete;
  AtomicOutput& operator=(const AtomicOutput&) = delete;

  // Writes the whole text: to standard output, or into the temporary file, which is then
  // flushed to the disk and closed. Throws WriteError naming the file and the reason.
  void Write(std::string_view text);
  // Renames the written temporary file into place; nothing to do for standard output.
  void Publish();
  // Write, then Publish unless a signal has asked the tool to stop.
  void Commit(std::string_view text);

 private:
  [[noreturn]] void Fail(const std::string& reason);

  std::string option_;
  std::string path_;
  std::string target_;  // the file a regular file's path leads to, replaced at Publish
  std::string temporaryPath_;
  int descriptor_ = -1;
  bool direct_ = false;  // written as it stands: a device, a pipe, an open descriptor
  bool written_ = false;
  std::optional<TemporaryFileRegistration> registration_;
};

// Puts written outputs in place with SIGINT and SIGTERM held back, so that after a signal
// none is and before it all are. Throws Interrupted if a signal came first.
void PublishTogether(std::initializer_list<AtomicOutput*> outputs);

// Writes "<program>: seed S" on standard error, so that a run whose seed came from the clock
// can be repeated from its table.
void ReportSeed(std::string_view program, std::uint64_t seed);

}  // namespace ct::cli
