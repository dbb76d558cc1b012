// The fast reordering: the exchange sort's result built directly. A level's newcomers are
// sorted and merged into the records that still stand in order, the merged level is checked
// to be strictly descending and only then written back. A level with equal scores, whose
// order only the exchange sort itself can tell, is left to the exchange sort untouched.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

#include "organisation/model/reordering.h"

namespace ct::organisation {
namespace {

static_assert(std::is_trivially_copyable_v<TEmployee> && std::is_aggregate_v<TEmployee>,
              "records are copied as bytes into untyped buffers");

// A record's sort key: its score as an unsigned integer that orders as the score does, with
// the lowest bits replaced by its slot. Keys are unique; two records whose scores agree in
// all but those lowest bits compare as equal by ScoreBits and so go to the exchange sort.
using Key = std::uint64_t;

constexpr int kSlotBits = 11;
constexpr Key kSlotMask = (Key{1} << kSlotBits) - 1;
static_assert(kSlots <= kSlotMask, "every slot number fits below the score bits");

// Below and above every key of a record (slots start at 1).
constexpr Key kBottom = 0;
constexpr Key kTop = ~Key{0};

Key KeyOf(double score, int slot) {
  // + 0.0 turns -0.0 into 0.0, which the exchange sort takes as equal; the bits are copied
  // since the browser edition's library has no std::bit_cast.
  const double positiveZero = score + 0.0;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &positiveZero, sizeof bits);
  const Key ordered = bits >> 63 ? ~bits : bits | (Key{1} << 63);
  return (ordered & ~kSlotMask) | static_cast<Key>(slot);
}

int SlotOf(Key key) {
  return static_cast<int>(key & kSlotMask);
}

Key ScoreBits(Key key) {
  return key >> kSlotBits;
}

// Room for a level's records without constructing them: filled only by copies.
class RecordBuffer {
 public:
  TEmployee* data() { return reinterpret_cast<TEmployee*>(bytes_.data()); }

 private:
  alignas(TEmployee) std::array<std::byte, sizeof(TEmployee) * kSlots> bytes_;
};

// Keys best first, with kTop before the first and kBottom after the last once sealed, so
// that a merge can read one past either end of the list instead of testing for it.
struct KeyList {
  std::array<Key, kSlots + 2> store;  // the keys from store[1] on
  int count = 0;

  Key* keys() { return store.data() + 1; }
  const Key* keys() const { return store.data() + 1; }
  void Seal() {
    store[0] = kTop;
    store[count + 1] = kBottom;
  }
};

// The keys of the level's occupied records: those still standing in order and the
// newcomers, each in slot order. One pass with no branch per slot, since which records are
// newcomers is left to chance. Returns whether the level has vacancies.
bool SplitLevel(const Organisation& org, SlotRange range, KeyList& inOrder, KeyList& newcomers) {
  Key* const kept = inOrder.keys();
  Key* const added = newcomers.keys();
  int keptCount = 0;
  int addedCount = 0;
  for (int slot = range.first; slot <= range.last; ++slot) {
    const Key key = KeyOf(org.Staff[slot].Score, slot);
    const int occupied = org.Staff[slot].Occupied;
    const int newcomer = org.Newcomer[slot];
    kept[keptCount] = key;
    added[addedCount] = key;
    keptCount += occupied & (newcomer ^ 1);
    addedCount += occupied & newcomer;
  }
  inOrder.count = keptCount;
  newcomers.count = addedCount;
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
// the bottom level: each key goes into one of 2 * count buckets by a mapping that never
// decreases with the score, the buckets are laid out best first, and an insertion pass
// orders the few keys that share a bucket. Close to linear for spread-out scores such as
// normal ones; the result is the same as any sort's, only the time depends on the spread.
void BucketSortBestFirst(const Organisation& org, const Key* keys, int count, Key* out) {
  const auto [lowest, highest] = std::minmax_element(keys, keys + count);
  const double low = org.Staff[SlotOf(*lowest)].Score;
  const double high = org.Staff[SlotOf(*highest)].Score;
  const int buckets = 2 * count;
  // (score - low) * scale grows with the score in floating point too; a spread too wide or
  // too narrow for that (or not finite) only crowds the buckets, and the clamp keeps every
  // index valid.
  const double top = buckets - 1;
  const double scale = top / (high - low);
  std::array<std::int16_t, 2 * kSlots + 1> starts;
  std::fill(starts.begin(), starts.begin() + buckets + 1, std::int16_t{0});
  std::array<std::int16_t, kSlots> bucketOf;
  for (int k = 0; k < count; ++k) {
    const double position = (org.Staff[SlotOf(keys[k])].Score - low) * scale;
    const int bucket =
        position >= 0.0 ? (position < top ? static_cast<int>(position) : buckets - 1) : 0;
    bucketOf[k] = static_cast<std::int16_t>(buckets - 1 - bucket);  // best first
    ++starts[bucketOf[k] + 1];
  }
  for (int b = 1; b <= buckets; ++b)
    starts[b] = static_cast<std::int16_t>(starts[b] + starts[b - 1]);
  for (int k = 0; k < count; ++k)
    out[starts[bucketOf[k]]++] = keys[k];
  InsertionSortBestFirst(out, count);
}

// One end of a merge of two best-first lists: the front takes the larger head, the back
// the smaller tail. Each step copies the record taken and checks that its score lies
// strictly beyond the one taken before.
struct MergeEnd {
  const Key* a;
  const Key* b;
  Key last;
  bool distinct = true;

  void TakeLarger(const TEmployee* staff, TEmployee* out) {
    const bool fromB = *b > *a;
    const Key key = fromB ? *b : *a;
    distinct &= ScoreBits(key) < ScoreBits(last);
    last = key;
    *out = staff[SlotOf(key)];
    a += !fromB;
    b += fromB;
  }

  void TakeSmaller(const TEmployee* staff, TEmployee* out) {
    const bool fromA = *a < *b;
    const Key key = fromA ? *a : *b;
    distinct &= ScoreBits(key) > ScoreBits(last);
    last = key;
    *out = staff[SlotOf(key)];
    a -= fromA;
    b -= !fromA;
  }
};

// Merges the records of two sealed best-first key lists into out; false unless every score
// is strictly below the one before. It merges from both ends at once: the two ends depend
// on nothing of each other, so the processor works on both side by side, and neither
// branches on the scores, whose order changes too often to be predicted.
bool MergeDistinct(const TEmployee* staff, const KeyList& a, const KeyList& b, TEmployee* out) {
  const int total = a.count + b.count;
  MergeEnd front{a.keys(), b.keys(), kTop};
  MergeEnd back{a.keys() + a.count - 1, b.keys() + b.count - 1, kBottom};
  const int half = total / 2;
  for (int k = 0; k < half; ++k) {
    front.TakeLarger(staff, out + k);
    back.TakeSmaller(staff, out + total - 1 - k);
  }
  if (total % 2 == 1) front.TakeLarger(staff, out + half);
  const bool joined = ScoreBits(front.last) > ScoreBits(back.last) || half == 0;
  return front.distinct && back.distinct && joined;
}

// The level in order when all its scores are distinct and finite; false, with nothing
// changed, otherwise, and also when the records not marked as newcomers do not stand in
// order after all (the level's range changed with the shape, say).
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
    BucketSortBestFirst(org, newcomers.keys(), newcomers.count, sorted.keys());
    sorted.count = newcomers.count;
    merging = &sorted;
  }
  inOrder.Seal();
  sorted.Seal();
  newcomers.Seal();

  RecordBuffer merged;
  TEmployee* const out = merged.data();
  if (!MergeDistinct(org.Staff.data(), inOrder, *merging, out)) return false;
  // Keys order not-a-number beyond the infinities, so finite ends mean finite scores.
  if (!std::isfinite(out[0].Score) || !std::isfinite(out[occupied - 1].Score)) return false;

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
