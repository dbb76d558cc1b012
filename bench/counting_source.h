// A random source that counts what a job draws from it, so that a benchmark can time the
// same number of draws alone as the floor under the job.
#pragma once

#include <cstdint>

#include "common/random_source.h"

namespace ct::bench {

class CountingSource {
 public:
  explicit CountingSource(std::uint64_t seed) : source_(seed) {}

  double uniform() {
    ++uniforms_;
    return source_.uniform();
  }
  std::uint32_t below(std::uint32_t n) {
    ++belows_;
    return source_.below(n);
  }

  std::int64_t uniforms() const { return uniforms_; }
  std::int64_t belows() const { return belows_; }

 private:
  RandomSource source_;
  std::int64_t uniforms_ = 0;
  std::int64_t belows_ = 0;
};

static_assert(UniformSource<CountingSource>);

}  // namespace ct::bench
