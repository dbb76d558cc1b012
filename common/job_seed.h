// Seeds of the jobs of a set: job j of combination c draws from a generator seeded from
// (S, c, j) alone, so a job's draws never depend on which thread, shard or front end (the
// command-line tools, the browser edition) runs it.
#pragma once

#include <cstdint>

namespace ct {

// One step of the splitmix64 sequence: a well-mixed 64-bit value from any 64-bit input.
constexpr std::uint64_t SplitMix64(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

constexpr std::uint64_t JobSeed(std::uint64_t jobSetSeed, std::uint64_t combination,
                                std::uint64_t job) {
  return SplitMix64(SplitMix64(SplitMix64(jobSetSeed) ^ combination) ^ job);
}

}  // namespace ct
