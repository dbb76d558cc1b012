// How often one address, or one class, may do what a hostile client repeats: each limit a
// bucket per key that holds at most `burst` tokens and refills `perMinute` a minute; an action
// takes one token or is refused. A classroom behind one address (a school's network) joins its
// 30 students at once within the per-address limits; a guesser of join codes is held to the
// failed-code limit, 10 a minute, about 100,000 guesses in a week from one address against
// some 8.5e11 codes. The tables are bounded: at their size, buckets full again are dropped
// first (a full bucket is what a new one is), else the fullest.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ct::classroom {

using Clock = std::chrono::steady_clock;

struct RateRule {
  std::string_view what;  // as the refusal names it: "joins"
  double burst = 0.0;
  double perMinute = 0.0;
};

// One limit, by key.
class TokenBuckets {
 public:
  TokenBuckets(RateRule rule, std::size_t mostKeys) : rule_(rule), mostKeys_(mostKeys) {}

  // Takes a token of the key's bucket: false where none is left.
  bool Take(std::string_view key, Clock::time_point now);
  bool Left(std::string_view key, Clock::time_point now) const;

  std::size_t Keys() const;

 private:
  struct Bucket {
    double tokens = 0.0;
    Clock::time_point at;
  };
  double Refilled(const Bucket& bucket, Clock::time_point now) const;
  void MakeRoom(Clock::time_point now);

  RateRule rule_;
  std::size_t mostKeys_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

enum class Limit {
  ApiRequests,   // any request to the interface, per address
  ClassStarts,   // classes started, per address
  Joins,         // joins, per address
  FailedCodes,   // join codes that name no class, per address
  WrongSecrets,  // teacher's keys or students' tokens that do not fit, per address
  ClassJoins,    // joins, per class
};

inline constexpr std::array<RateRule, 6> kRateRules{{
    {"requests", 300.0, 600.0},
    {"classes started", 10.0, 10.0},
    {"joins", 60.0, 60.0},
    {"unknown join codes", 10.0, 10.0},
    {"wrong keys or tokens", 10.0, 10.0},
    {"joins to one class", 100.0, 100.0},
}};

class RateLimits {
 public:
  explicit RateLimits(std::size_t mostKeys = 100'000);

  // Takes a token: false where none is left.
  bool Allow(Limit limit, std::string_view key, Clock::time_point now);
  // Whether a token is left, taking none (for the limits spent on failures alone).
  bool Left(Limit limit, std::string_view key, Clock::time_point now);

  // "joins: too many from here; allowed: 60 a minute"
  static std::string Refusal(Limit limit);

 private:
  std::array<TokenBuckets, kRateRules.size()> buckets_;
};

// Connections open at once, in all and from one address: a ticket each, given back when the
// connection ends. A classroom behind one address holds two connections a student.
class ConnectionCounts {
 public:
  ConnectionCounts(std::size_t most, std::size_t mostPerAddress)
      : most_(most), mostPerAddress_(mostPerAddress) {}

  class Ticket {
   public:
    Ticket(ConnectionCounts& counts, std::string key) : counts_(counts), key_(std::move(key)) {}
    ~Ticket() { counts_.Release(key_); }
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;

   private:
    ConnectionCounts& counts_;
    std::string key_;
  };

  // A ticket, or none where the limit is reached.
  std::unique_ptr<Ticket> Open(const std::string& key);
  std::size_t Open() const;

 private:
  void Release(const std::string& key);

  std::size_t most_;
  std::size_t mostPerAddress_;
  mutable std::mutex mutex_;
  std::size_t open_ = 0;
  std::unordered_map<std::string, std::size_t> byAddress_;
};

// The key an address is limited by: an IPv4 address itself, an IPv6 address by its /64
// network (what one household or school is given).
std::string AddressKey(std::string_view address);

}  // namespace ct::classroom
