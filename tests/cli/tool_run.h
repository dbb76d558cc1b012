// Runs one of the built command-line tools as a separate process, as a user would, and
// collects its exit status, standard output and standard error.
#pragma once

#include <string>
#include <vector>

namespace ct::cli::testing {

struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

ToolRun RunTool(const std::string& executable, const std::vector<std::string>& arguments);

std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// A fresh, empty folder for one test's files.
std::string FreshFolder(const std::string& name);

}  // namespace ct::cli::testing
