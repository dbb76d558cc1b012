// The seed of a batch named on standard error beside a table, so that a run whose seed came
// from the clock can be repeated.
#pragma once

#include <cstdint>
#include <string>

namespace ct::cli {

// Writes "<program>: seed S".
void ReportSeed(const std::string& program, std::uint64_t seed);

}  // namespace ct::cli
