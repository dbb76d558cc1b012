// Hostile command lines: up to 64 words (see fuzzed_tools.h) parsed by a tool's command line
// and read into its job set, or for merge its output format, as the tool does before it runs
// anything. A refusal (a parse error or a UsageError) is the tool's answer; anything else that
// escapes, and every crash, leak or undefined behaviour the sanitizers see, is a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/common/option_values.h"
#include "cli/common/options.h"
#include "common/report/report.h"
#include "fuzz/fuzzed_tools.h"

namespace {

template <class Tool>
void ReadCommandLine(std::vector<std::string> words) {
  ct::cli::CommandLine<Tool> line;
  std::vector<char*> argv;
  std::string program(Tool::kProgram);
  argv.push_back(program.data());
  for (std::string& word : words)
    argv.push_back(word.data());
  line.app.parse(static_cast<int>(argv.size()), argv.data());
  if (*line.merge) {
    ct::cli::ReadOptionValue(ct::report::kOutputFormatSetting, line.mergeOptions.format);
  } else {
    ct::cli::CheckedJobSet<Tool>(line.options);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> words = ct::fuzz::Parts(data, size, 64);
  try {
    // An empty input picks the first model.
    const std::uint8_t first = 0;
    ct::fuzz::WithPickedModel(size > 0 ? data : &first, 1,
                              [&](auto model) { ReadCommandLine<decltype(model)>(words); });
  } catch (const CLI::ParseError&) {
    // refused, or --help and --version, which the tool prints
  } catch (const ct::cli::UsageError&) {
    // refused with one line naming the option
  }
  return 0;
}
