// The two built tools as the process tests run them, each with a small job set of two
// combinations of a few short jobs.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ct::cli::testing {

using Args = std::vector<std::string>;

struct Tool {
  std::string name;
  std::string executable;
  Args smallJobSet;
};

inline const Tool kClarvel{"clarvel", CT_CLARVEL_CLI, {"--jobs", "5", "--bias", "1%,5%"}};
inline const Tool kTamsel{
    "tamsel", CT_TAMSEL_CLI, {"--jobs", "5", "--runs", "10", "--rate", "5%,40%"}};

inline void PrintTo(const Tool& tool, std::ostream* os) {
  *os << tool.name;
}

inline Args Join(Args a, const Args& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace ct::cli::testing
