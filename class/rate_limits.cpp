/*
 * Limits how often a key may act and how many connections may be open at once. Each rule has its
 * own table of token buckets, refilled by arithmetic when looked at rather than by a timer;
 * RateLimits picks the table by the Limit's number. ConnectionCounts hands out tickets whose
 * destruction gives the place back. Each table and the connection counts have their own mutex.
 * AddressKey turns an address into the key to count by.
 */
#include "class/rate_limits.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace ct::classroom {

// At 60 a minute, an empty bucket holds 30 tokens after half a minute. A `now` earlier than the
// bucket's time adds nothing instead of taking tokens away.
double TokenBuckets::Refilled(const Bucket& bucket, Clock::time_point now) const {
  const double minutes = std::chrono::duration<double, std::ratio<60>>(now - bucket.at).count();
  return std::min(rule_.burst, bucket.tokens + std::max(0.0, minutes) * rule_.perMinute);
}

// Take calls this with the mutex held. If dropping the full buckets frees no place, the fullest
// goes, since its key gains least by starting anew with a full one.
void TokenBuckets::MakeRoom(Clock::time_point now) {
  std::erase_if(buckets_,
                [&](const auto& entry) { return Refilled(entry.second, now) >= rule_.burst; });
  if (buckets_.size() < mostKeys_) return;
  const auto fullest =
      std::max_element(buckets_.begin(), buckets_.end(), [&](const auto& a, const auto& b) {
        return Refilled(a.second, now) < Refilled(b.second, now);
      });
  buckets_.erase(fullest);
}

bool TokenBuckets::Take(std::string_view key, Clock::time_point now) {
  const std::lock_guard lock(mutex_);
  auto found = buckets_.find(std::string(key));
  if (found == buckets_.end()) {
    if (buckets_.size() >= mostKeys_) MakeRoom(now);
    found = buckets_.emplace(std::string(key), Bucket{rule_.burst, now}).first;
  }
  Bucket& bucket = found->second;
  // Stored even when the call is refused, so part tokens are kept: with 0.5 left at 60 a minute, a
  // call is refused, and one a second later finds 1.5.
  bucket.tokens = Refilled(bucket, now);
  bucket.at = now;
  if (bucket.tokens < 1.0) return false;
  bucket.tokens -= 1.0;
  return true;
}

bool TokenBuckets::Left(std::string_view key, Clock::time_point now) const {
  const std::lock_guard lock(mutex_);
  const auto found = buckets_.find(std::string(key));
  // A key without a bucket would start with a full one.
  return found == buckets_.end() || Refilled(found->second, now) >= 1.0;
}

std::size_t TokenBuckets::Keys() const {
  const std::lock_guard lock(mutex_);
  return buckets_.size();
}

namespace {

template <std::size_t... I>
std::array<TokenBuckets, kRateRules.size()> MakeBuckets(std::size_t mostKeys,
                                                        std::index_sequence<I...>) {
  // A mutex cannot be moved, so each table is built in place in the array. The order is that of
  // kRateRules, which must match the order of Limit.
  return {TokenBuckets(kRateRules[I], mostKeys)...};
}

}  // namespace

RateLimits::RateLimits(std::size_t mostKeys)
    : buckets_(MakeBuckets(mostKeys, std::make_index_sequence<kRateRules.size()>{})) {}

bool RateLimits::Allow(Limit limit, std::string_view key, Clock::time_point now) {
  return buckets_[static_cast<std::size_t>(limit)].Take(key, now);
}

bool RateLimits::Left(Limit limit, std::string_view key, Clock::time_point now) {
  return buckets_[static_cast<std::size_t>(limit)].Left(key, now);
}

std::unique_ptr<ConnectionCounts::Ticket> ConnectionCounts::Open(const std::string& key) {
  const std::lock_guard lock(mutex_);
  std::size_t& fromAddress = byAddress_[key];
  if (open_ >= most_ || fromAddress >= mostPerAddress_) {
    // Looking the key up made an entry; one left at zero would stay, as no ticket would release
    // it.
    if (fromAddress == 0) byAddress_.erase(key);
    return nullptr;
  }
  ++open_;
  ++fromAddress;
  return std::make_unique<Ticket>(*this, key);
}

std::size_t ConnectionCounts::Open() const {
  const std::lock_guard lock(mutex_);
  return open_;
}

void ConnectionCounts::Release(const std::string& key) {
  const std::lock_guard lock(mutex_);
  --open_;
  const auto found = byAddress_.find(key);
  if (found != byAddress_.end() && --found->second == 0) byAddress_.erase(found);
}

std::string RateLimits::Refusal(Limit limit) {
  const RateRule& rule = kRateRules[static_cast<std::size_t>(limit)];
  const std::string from = limit == Limit::ClassJoins ? "for this class" : "from here";
  return std::string(rule.what) + ": too many " + from +
         "; allowed: " + std::to_string(static_cast<int>(std::lround(rule.perMinute))) +
         " a minute";
}

std::string AddressKey(std::string_view address) {
  const std::string text(address);
  unsigned char bytes[16];
  if (inet_pton(AF_INET6, text.c_str(), bytes) == 1) {
    // An IPv4 address mapped into IPv6 (::ffff:a.b.c.d) is its IPv4 address.
    static constexpr unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::equal(bytes, bytes + 12, kMapped)) {
      char four[INET_ADDRSTRLEN];
      inet_ntop(AF_INET, bytes + 12, four, sizeof four);
      return four;
    }
    // Clearing the last eight bytes gives all addresses of one /64 network the same key.
    std::fill(bytes + 8, bytes + 16, 0);
    char six[INET6_ADDRSTRLEN];
    inet_ntop(AF_INET6, bytes, six, sizeof six);
    return std::string(six) + "/64";
  }
  return text;
}

}  // namespace ct::classroom
