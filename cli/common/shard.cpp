/*
 * Splits the text at its first slash and checks both halves as whole numbers before building a
 * Shard.
 */
#include "cli/common/shard.h"

#include "cli/common/option_values.h"
#include "cli/common/usage_error.h"

namespace ct::cli {

Shard ParseShard(const std::string& text) {
  const std::string allowed = "allowed: K/N with 1 <= K <= N, e.g. 2/4";
  const auto slash = text.find('/');
  if (slash == std::string::npos)
    throw UsageError("--shard: '" + text + "' is not of the form K/N; " + allowed);
  const auto index = ParseWholeNumber(text.substr(0, slash));
  const auto count = ParseWholeNumber(text.substr(slash + 1));
  // The tests for a missing number come first because the later ones dereference. 0/4 and 5/4 are
  // refused; 4/4 passes.
  if (!index || !count || *count < 1 || *index < 1 || *index > *count)
    throw UsageError("--shard: '" + text + "' is not a shard; " + allowed);
  return Shard{static_cast<int>(*index), static_cast<int>(*count)};
}

}  // namespace ct::cli
