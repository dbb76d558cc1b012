/*
 * Prints the seed on standard error, cast to the type %llu expects.
 */
#include "cli/common/seed_report.h"

#include <cstdio>

namespace ct::cli {

void ReportSeed(const std::string& program, std::uint64_t seed) {
  std::fprintf(stderr, "%s: seed %llu\n", program.c_str(), static_cast<unsigned long long>(seed));
}

}  // namespace ct::cli
