// Seeds of the jobs of a batch: job j of combination c draws from a generator seeded from
// (S, c, j) alone, so a job's draws never depend on which thread or shard runs it.
#pragma once

#include <chrono>
#include <cstdint>

namespace ct::cli {

// One step of the splitmix64 sequence: a well-mixed 64-bit value from any 64-bit input.
constexpr std::uint64_t SplitMix64(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

constexpr std::uint64_t JobSeed(std::uint64_t batchSeed, std::uint64_t combination,
                                std::uint64_t job) {
  return SplitMix64(SplitMix64(SplitMix64(batchSeed) ^ combination) ^ job);
}

// The batch seed when --seed is not given; it is written into every result so that the
// run can be repeated.
inline std::uint64_t ClockSeed() {
  return SplitMix64(static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

}  // namespace ct::cli
