// The common frame of both tools' main(): parse the command line, run, and turn every
// usage error into one line on standard error and exit status 2. --help and --version
// print as usual and exit with 0.
#pragma once

#include <functional>
#include <string>

#include <CLI/CLI.hpp>

namespace ct::cli {

int RunTool(const std::string& program, CLI::App& app, int argc, char** argv,
            const std::function<void()>& body);

}  // namespace ct::cli
