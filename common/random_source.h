// The programs' random source: PCG32 (O'Neill's permuted congruential generator,
// 64-bit state, 32-bit output). One object per program or per job; reseeded from the
// clock at every window job start, seeded with a given 64-bit value by tests and the
// command-line tools.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include <pcg_random.hpp>

#include "common/uniform_source.h"

namespace ct {

class RandomSource {
 public:
  RandomSource() : RandomSource(0) {}
  explicit RandomSource(std::uint64_t seed) { reseed(seed); }

  void reseed(std::uint64_t seed) { engine_.seed(seed); }

  // What the windows do at each job start: a fresh sequence from the clock.
  void reseedFromClock() {
    reseed(static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  }

  // A job's start with a seed asked for (a test, a page's ?seed=), else from the clock.
  void reseedForJob(std::optional<std::uint64_t> seed) {
    if (seed) {
      reseed(*seed);
    } else {
      reseedFromClock();
    }
  }

  // Uniform in [0, 1) with exactly 32 bits of resolution: k / 2^32 for k in 0..2^32-1.
  double uniform() { return static_cast<double>(engine_()) * 0x1p-32; }

  // Uniform integer in [0, n), without modulo bias; n must be at least 1.
  std::uint32_t below(std::uint32_t n) { return engine_(n); }

 private:
  pcg32 engine_;
};

static_assert(UniformSource<RandomSource>);

}  // namespace ct
