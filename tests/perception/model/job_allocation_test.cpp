// A Tamsel2 job must allocate nothing while it runs: every table lives in the job state.
// This test binary counts the allocations made through operator new around a whole job.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "perception/model/tamsel2_job.h"

namespace {

std::atomic<std::size_t>& AllocationCount() {
  static std::atomic<std::size_t> count{0};
  return count;
}

}  // namespace

void* operator new(std::size_t size) {
  AllocationCount().fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace ct::perception {
namespace {

TEST(JobAllocation, WholeBatchJobAllocatesNothing) {
  auto state = std::make_unique<batch::BatchJobState>();
  ct::RandomSource source(99);

  const std::size_t before = AllocationCount().load();
  batch::RunBatchJob(*state, {0.2, SharesOf(PopulationDistribution::Skew)}, batch::kRunsPerJob,
                     source);
  const std::size_t after = AllocationCount().load();

  EXPECT_EQ(after - before, 0u);
  EXPECT_EQ(state->RunNo, 1000);
}

}  // namespace
}  // namespace ct::perception
