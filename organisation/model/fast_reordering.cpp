// The fast reordering: the exchange sort's result built directly. A level's newcomers are
// sorted and merged into the records that still stand in order, the merge checking that
// every score lies strictly below the one before, and only then written back. A level with
// equal scores, whose order only the exchange sort itself can tell, is left to the exchange
// sort untouched.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <type_traits>

#include "organisation/model/reordering.h"

namespace ct::organisation {
namespace {

static_assert(std::is_trivially_copyable_v<TEmployee> && std::is_aggregate_v<TEmployee>,
              "records are copied as bytes into untyped buffers");

// A record's sort key: its score as an unsigned integer that orders as the score does, with
// the lowest bits replaced by its slot. Keys are unique and order the records as their
// scores do, except where scores are equal (0.0 and -0.0 included), agree in all but those
// lowest bits or are not a number; the merge's check on the scores themselves finds those.
using Key = std::uint64_t;

constexpr int kSlotBits = 11;
constexpr Key kSlotMask = (Key{1} << kSlotBits) - 1;
static_assert(kSlots <= kSlotMask, "every slot number fits below the score bits");

// Below and above every key of a record (slots start at 1).
constexpr Key kBottom = 0;
constexpr Key kTop = ~Key{0};

Key KeyOf(double score, int slot) {
  std::uint64_t bits;  // std::bit_cast is missing from the browser edition's library
  std::memcpy(&bits, &score, sizeof bits);
  // A negative score has all its bits flipped, any other its sign bit set.
  const auto negative = static_cast<Key>(static_cast<std::int64_t>(bits) >> 63);
  const Key ordered = bits ^ (negative | (Key{1} << 63));
  return (ordered & ~kSlotMask) | static_cast<Key>(slot);
}

int SlotOf(Key key) {
  return static_cast<int>(key & kSlotMask);
}

// Room for a level's records without constructing them: filled only by copies.
class RecordBuffer {
 public:
  TEmployee* data() { return reinterpret_cast<TEmployee*>(bytes_.data()); }

 private:
  alignas(TEmployee) std::array<std::byte, sizeof(TEmployee) * kSlots> bytes_;
};

// Keys best first, with two kTop before the first and two kBottom after the last once
// sealed, so that a merge can read past either end of the list instead of testing for it.
struct KeyList {
  std::array<Key, kSlots + 4> store;  // the keys from store[2] on
  int count = 0;

  Key* keys() { return store.data() + 2; }
  const Key* keys() const { return store.data() + 2; }
  void Seal() {
    store[0] = store[1] = kTop;
    store[count + 2] = store[count + 3] = kBottom;
  }
};

// The keys of the level's occupied records: those still standing in order and the
// newcomers, each in slot order. One pass with no branch per slot, since which records are
// newcomers is left to chance. Returns whether the level has vacancies.
bool SplitLevel(const Organisation& org, SlotRange range, KeyList& inOrder, KeyList& newcomers) {
  Key* const kept = inOrder.keys();
  Key* const added = newcomers.keys();
  std::ptrdiff_t keptCount = 0;
  std::ptrdiff_t addedCount = 0;
  for (int slot = range.first; slot <= range.last; ++slot) {
    const TEmployee& record = org.Staff[slot];
    const Key key = KeyOf(record.Score, slot);
    const std::ptrdiff_t occupied = record.Occupied;
    const std::ptrdiff_t newcomer = org.Newcomer[slot];
    kept[keptCount] = key;
    added[addedCount] = key;
    keptCount += occupied & (newcomer ^ 1);
    addedCount += occupied & newcomer;
  }
  inOrder.count = static_cast<int>(keptCount);
  newcomers.count = static_cast<int>(addedCount);
  return keptCount + addedCount != range.last - range.first + 1;
}

// Insertion sort, best first: linear in the keys plus the places they move.
void InsertionSortBestFirst(Key* keys, int count) {
  for (int k = 1; k < count; ++k) {
    const Key key = keys[k];
    int j = k;
    for (; j > 0 && keys[j - 1] < key; --j)
      keys[j] = keys[j - 1];
    keys[j] = key;
  }
}

// Bucket sort into out, best first, for keys in no particular order, such as the hires on
// the bottom level: each key goes into one of at least 2 * count buckets by its distance
// below the highest key, the buckets are laid out best first, and an insertion pass orders
// the few keys that share a bucket. Close to linear for spread-out scores such as normal
// ones; the result is the same as any sort's, only the time depends on the spread.
void BucketSortBestFirst(const Key* keys, int count, Key* out) {
  Key lowest = kTop;
  Key highest = kBottom;
  for (int k = 0; k < count; ++k) {
    lowest = std::min(lowest, keys[k]);
    highest = std::max(highest, keys[k]);
  }
  // A power of two of buckets, each as wide as a power of two of keys.
  const int bucketBits = std::bit_width(static_cast<unsigned>(count)) + 1;
  const int spreadBits = std::bit_width(highest - lowest);
  const int shift = std::max(spreadBits - bucketBits, 0);
  const int buckets = 1 << bucketBits;
  constexpr int kMostBuckets = 1 << (std::bit_width(unsigned{kSlots}) + 1);
  std::array<std::int16_t, kMostBuckets + 1> starts;
  std::fill(starts.begin(), starts.begin() + buckets + 1, std::int16_t{0});
  std::array<std::int16_t, kSlots> bucketOf;
  for (int k = 0; k < count; ++k) {
    bucketOf[k] = static_cast<std::int16_t>((highest - keys[k]) >> shift);
    ++starts[bucketOf[k] + 1];
  }
  for (int b = 1; b <= buckets; ++b)
    starts[b] = static_cast<std::int16_t>(starts[b] + starts[b - 1]);
  for (int k = 0; k < count; ++k)
    out[starts[bucketOf[k]]++] = keys[k];
  InsertionSortBestFirst(out, count);
}

// The front end of a merge of two sealed best-first lists: it takes the larger head. The
// heads and the keys after them are held in hand, so that a step waits only for the
// comparison of the step before, not for the loads behind it.
class MergeFront {
 public:
  MergeFront(const Key* a, const Key* b) : a_(a), b_(b), headA_(*a), headB_(*b) {}

  // Copies the record taken into out; false unless its score lies strictly below the score
  // taken before.
  bool Take(const TEmployee* staff, TEmployee* out) {
    const Key nextA = a_[1];
    const Key nextB = b_[1];
    const bool fromB = headB_ > headA_;
    const Key key = fromB ? headB_ : headA_;
    headA_ = fromB ? headA_ : nextA;
    headB_ = fromB ? nextB : headB_;
    a_ += !fromB;
    b_ += fromB;
    const TEmployee& record = staff[SlotOf(key)];
    const bool below = record.Score < lastScore_;
    lastScore_ = record.Score;
    *out = record;
    return below;
  }

  double lastScore() const { return lastScore_; }

 private:
  const Key* a_;
  const Key* b_;
  Key headA_;
  Key headB_;
  double lastScore_ = std::numeric_limits<double>::infinity();
};

// The back end of the same merge: it takes the smaller tail.
class MergeBack {
 public:
  MergeBack(const Key* a, const Key* b) : a_(a), b_(b), tailA_(*a), tailB_(*b) {}

  // Copies the record taken into out; false unless its score lies strictly above the score
  // taken before.
  bool Take(const TEmployee* staff, TEmployee* out) {
    const Key nextA = a_[-1];
    const Key nextB = b_[-1];
    const bool fromA = tailA_ < tailB_;
    const Key key = fromA ? tailA_ : tailB_;
    tailA_ = fromA ? nextA : tailA_;
    tailB_ = fromA ? tailB_ : nextB;
    a_ -= fromA;
    b_ -= !fromA;
    const TEmployee& record = staff[SlotOf(key)];
    const bool above = record.Score > lastScore_;
    lastScore_ = record.Score;
    *out = record;
    return above;
  }

  double lastScore() const { return lastScore_; }

 private:
  const Key* a_;
  const Key* b_;
  Key tailA_;
  Key tailB_;
  double lastScore_ = -std::numeric_limits<double>::infinity();
};

// Merges the records of two sealed best-first key lists into out; false unless every score
// is strictly below the one before (so not-a-number, equal scores and lists out of order all
// give false). It merges from both ends at once: the two ends depend on nothing of each
// other, so the processor works on both side by side, and neither branches on the scores,
// whose order changes too often to be predicted.
bool MergeDescending(const TEmployee* staff, const KeyList& a, const KeyList& b, TEmployee* out) {
  const int total = a.count + b.count;
  MergeFront front(a.keys(), b.keys());
  MergeBack back(a.keys() + a.count - 1, b.keys() + b.count - 1);
  TEmployee* outFront = out;
  TEmployee* outBack = out + total - 1;
  int descending = 0;  // steps whose score lay beyond the one before
  for (; outFront < outBack; ++outFront, --outBack) {
    descending += front.Take(staff, outFront);
    descending += back.Take(staff, outBack);
  }
  if (outFront == outBack) descending += front.Take(staff, outFront);
  return descending == total && front.lastScore() > back.lastScore();
}

// The level in order when all its scores are distinct; false, with nothing changed,
// otherwise, and also when the records not marked as newcomers do not stand in order after
// all (the level's range changed with the shape, say) or a score is infinite at the level's
// top or bottom.
bool SortDistinct(Organisation& org, SlotRange range) {
  KeyList inOrder;
  KeyList newcomers;
  const bool vacancies = SplitLevel(org, range, inOrder, newcomers);
  const int occupied = inOrder.count + newcomers.count;
  if (occupied < 2) return true;

  KeyList sorted;
  const KeyList* merging = &newcomers;
  const auto better = std::greater<Key>();
  if (!std::is_sorted(newcomers.keys(), newcomers.keys() + newcomers.count, better)) {
    BucketSortBestFirst(newcomers.keys(), newcomers.count, sorted.keys());
    sorted.count = newcomers.count;
    merging = &sorted;
  }
  inOrder.Seal();
  sorted.Seal();
  newcomers.Seal();

  RecordBuffer merged;
  TEmployee* const out = merged.data();
  if (!MergeDescending(org.Staff.data(), inOrder, *merging, out)) return false;

  auto& staff = org.Staff;
  if (!vacancies) {
    std::copy(out, out + occupied, &staff[range.first]);
    return true;
  }
  int k = 0;
  for (int slot = range.first; slot <= range.last; ++slot) {
    if (staff[slot].Occupied) staff[slot] = out[k++];
  }
  return true;
}

}  // namespace

// The exchange sort leaves in each occupied slot, in turn, the highest score among the
// occupied slots from there on, and it exchanges only occupied records with each other.
// So with distinct scores its result is the one strictly descending arrangement of the
// level's records over its occupied slots, which is what SortDistinct builds.
void reordering(Organisation& org, int level) {
  const SlotRange range = LevelSlots(org, level);
  if (range.last - range.first >= 1 && !SortDistinct(org, range)) reorderingByExchange(org, level);
  std::fill(&org.Newcomer[range.first], &org.Newcomer[range.last] + 1, false);
}

}  // namespace ct::organisation
