// Reading option values from their text, strictly: a value with anything left over is
// refused. Every option that names a setting takes a comma-separated list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ct::cli {

// "a,b,c" -> {"a", "b", "c"}; an empty item makes the list invalid (empty result).
std::vector<std::string> SplitList(const std::string& text);

// Decimal digits only, up to 2^63 - 1.
std::optional<std::int64_t> ParseWholeNumber(const std::string& text);

// A finite decimal number such as "0.15", "4.58" or "1e-2".
std::optional<double> ParseRealNumber(const std::string& text);

// A positive count with a limit, for --jobs, --runs and --threads; throws UsageError naming
// the option otherwise.
int ParseCount(const std::string& option, const std::string& text, int maximum);

// Any whole number 0 .. 2^64 - 1, for --seed.
std::uint64_t ParseSeed(const std::string& text);

}  // namespace ct::cli
