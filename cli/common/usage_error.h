// A command line or input file that the tools cannot use. The message names the option
// (or file) and says what is allowed; the tools print it as one line and exit with 2.
#pragma once

#include <stdexcept>
#include <string>

namespace ct::cli {

inline constexpr int kUsageExitCode = 2;

class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace ct::cli
