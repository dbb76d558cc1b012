// The limits per address and per class: a burst taken, then refusals until the bucket
// refills at its rate; the tables bounded; addresses keyed as one household or school; the
// connections open at once counted in all and per address.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "class/rate_limits.h"

namespace ct::classroom {
namespace {

using std::chrono::seconds;

TEST(TokenBucketsTest, ABurstThenOneTokenEachRefill) {
  TokenBuckets buckets({"guesses", 3.0, 10.0}, 100);  // a token every 6 s
  const Clock::time_point start{};
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(buckets.Take("a", start)) << i;
  EXPECT_FALSE(buckets.Take("a", start));
  EXPECT_FALSE(buckets.Left("a", start + seconds(5)));
  EXPECT_TRUE(buckets.Left("a", start + seconds(6)));
  EXPECT_TRUE(buckets.Take("a", start + seconds(6)));
  EXPECT_FALSE(buckets.Take("a", start + seconds(6)));
  // Another key has its own bucket; a long wait refills no more than the burst.
  EXPECT_TRUE(buckets.Take("b", start));
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(buckets.Take("a", start + seconds(3600))) << i;
  EXPECT_FALSE(buckets.Take("a", start + seconds(3600)));
}

TEST(TokenBucketsTest, TheTableKeepsItsSizeDroppingFullBucketsFirst) {
  TokenBuckets buckets({"guesses", 2.0, 1.0}, 3);
  const Clock::time_point start{};
  buckets.Take("a", start);
  buckets.Take("a", start);  // empty: kept
  buckets.Take("b", start);
  buckets.Take("c", start);
  // A minute on, b and c are full again and go; a is still short of its burst.
  buckets.Take("d", start + seconds(60));
  EXPECT_EQ(buckets.Keys(), 2u);
  EXPECT_FALSE(buckets.Take("a", start + seconds(60)) && buckets.Take("a", start + seconds(60)));
  // Every bucket short of full: the fullest goes, never more than the size is kept.
  TokenBuckets busy({"guesses", 5.0, 1.0}, 3);
  for (const char* key : {"p", "q", "r", "s", "t"})
    busy.Take(key, start);
  EXPECT_EQ(busy.Keys(), 3u);
}

TEST(RateLimitsTest, EachLimitItsOwnBucketsAndLine) {
  RateLimits limits;
  const Clock::time_point start{};
  int allowed = 0;
  while (limits.Allow(Limit::FailedCodes, "192.0.2.1", start))
    ++allowed;
  EXPECT_EQ(allowed, 10);
  EXPECT_TRUE(limits.Allow(Limit::Joins, "192.0.2.1", start));
  EXPECT_EQ(RateLimits::Refusal(Limit::FailedCodes),
            "unknown join codes: too many from here; allowed: 10 a minute");
  EXPECT_EQ(RateLimits::Refusal(Limit::ClassJoins),
            "joins to one class: too many for this class; allowed: 100 a minute");
}

TEST(AddressKeyTest, AnIpv6NetworkIsOneKeyAMappedIpv4AddressItsOwn) {
  EXPECT_EQ(AddressKey("192.0.2.7"), "192.0.2.7");
  EXPECT_EQ(AddressKey("2001:db8:1:2:a:b:c:d"), "2001:db8:1:2::/64");
  EXPECT_EQ(AddressKey("2001:db8:1:2::99"), "2001:db8:1:2::/64");
  EXPECT_EQ(AddressKey("::ffff:192.0.2.7"), "192.0.2.7");
  EXPECT_EQ(AddressKey("::1"), "::/64");
}

TEST(ConnectionCountsTest, TicketsInAllAndPerAddressGivenBack) {
  ConnectionCounts counts(3, 2);
  auto a1 = counts.Open("a");
  auto a2 = counts.Open("a");
  EXPECT_TRUE(a1 && a2);
  EXPECT_EQ(counts.Open("a"), nullptr);
  auto b1 = counts.Open("b");
  EXPECT_TRUE(b1);
  EXPECT_EQ(counts.Open("c"), nullptr);  // three in all
  a1.reset();
  EXPECT_EQ(counts.Open(), 2u);
  EXPECT_NE(counts.Open("c"), nullptr);
}

}  // namespace
}  // namespace ct::classroom
