// Runs one of the built command-line tools as a separate process, as a user would, and
// collects its exit status, standard output and standard error; or starts it and leaves it
// running, for tests that signal it or give it a standard output that fails.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ct::cli::testing {

struct ToolRun {
  int exitCode = -1;  // -1 if a signal ended the tool
  int signal = 0;     // the signal that ended it, if one did
  std::string out;
  std::string err;
};

ToolRun RunTool(const std::string& executable, const std::vector<std::string>& arguments);

// Where a started tool's standard output goes.
enum class StandardOutput {
  File,        // a file, read back into ToolRun::out
  DeviceFull,  // /dev/full: every write fails with "No space left on device"
  ClosedPipe,  // a pipe whose reading end is already closed
};

class RunningTool {
 public:
  RunningTool(const std::string& executable, const std::vector<std::string>& arguments,
              StandardOutput output = StandardOutput::File);
  ~RunningTool();  // kills the tool if the test did not wait for it
  RunningTool(const RunningTool&) = delete;
  RunningTool& operator=(const RunningTool&) = delete;

  void Signal(int signal) const;
  // What the tool has written to standard error so far.
  std::string ErrorsSoFar() const;
  ToolRun Wait();
  // As Wait, but only for so long: nothing if the tool is still running then.
  std::optional<ToolRun> WaitFor(std::chrono::milliseconds limit);

 private:
  pid_t child_ = -1;
  std::string outPath_;
  std::string errPath_;
};

// Awaits a condition, checking it every few milliseconds, for at most `limit`; returns
// whether it came true.
bool Await(const std::function<bool()>& condition,
           std::chrono::milliseconds limit = std::chrono::seconds(60));

std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// The names of the files in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder);

// A fresh, empty folder for one test's files, removed with everything in it when the test
// program exits.
std::string FreshFolder(const std::string& name);

}  // namespace ct::cli::testing
