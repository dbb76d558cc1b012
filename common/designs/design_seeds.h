// The seeds of a design's own draws, from the experiment's seed alone: one stream for the
// points (a Latin hypercube's strata, a Sobol' sequence's shift, Morris trajectories) and one
// for the bootstrap, whose resample b draws from a generator of its own, so the intervals do
// not depend on the order or the threads the resamples are computed in. Each stream is
// tagged with a number no combination's index reaches, so its seeds stay apart from the
// jobs' seeds JobSeed(S, c, j).
#pragma once

#include <cstdint>

#include "common/job_seed.h"

namespace ct::designs {

inline constexpr std::uint64_t kPointsStream = 0x6465'7369'676E'7074ull;     // "designpt"
inline constexpr std::uint64_t kBootstrapStream = 0x626F'6F74'7374'7270ull;  // "bootstrp"

constexpr std::uint64_t DesignPointsSeed(std::uint64_t seed) {
  return SplitMix64(SplitMix64(seed) ^ kPointsStream);
}

constexpr std::uint64_t ResampleSeed(std::uint64_t seed, std::uint64_t resample) {
  return SplitMix64(SplitMix64(SplitMix64(seed) ^ kBootstrapStream) ^ resample);
}

}  // namespace ct::designs
