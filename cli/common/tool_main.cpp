/*
 * Runs a tool in two stages, parsing and then body, and turns the way they end into an exit
 * status: 0 for success, 2 for unusable input, 1 for other standard exceptions.
 */
#include "cli/common/tool_main.h"

#include <cstdio>
#include <exception>

#include "cli/common/usage_error.h"

namespace ct::cli {

int RunTool(const std::string& program, CLI::App& app, int argc, char** argv,
            const std::function<void()>& body) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 also throws for --help and --version; app.exit prints their text.
    if (error.get_exit_code() == 0) return app.exit(error);  // --help, --version
    std::fprintf(stderr, "%s: %s (see %s --help for the options and their values)\n",
                 program.c_str(), error.what(), program.c_str());
    return kUsageExitCode;
  }
  // UsageError derives from std::exception, so its handler must come first, or status 2 would
  // become 1.
  try {
    body();
  } catch (const UsageError& error) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.what());
    return kUsageExitCode;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.what());
    return 1;
  }
  return 0;
}

}  // namespace ct::cli
