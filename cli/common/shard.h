// One shard of a batch, "--shard K/N": the jobs j (counted from 0) with j mod N = K - 1.
// The whole batch is the single shard 1/1.
#pragma once

#include <string>

namespace ct::cli {

struct Shard {
  int index = 1;  // K, 1..count
  int count = 1;  // N

  bool Runs(int job) const { return job % count == index - 1; }
  bool IsWhole() const { return count == 1; }
};

// Reads "K/N" with 1 <= K <= N; throws UsageError naming --shard otherwise.
Shard ParseShard(const std::string& text);

}  // namespace ct::cli
