#include "organisation/reordering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace ct::organisation {

void reorderingByExchange(Organisation& org, int level) {
  const SlotRange range = LevelSlots(org, level);
  auto& staff = org.Staff;
  for (int i = range.first; i < range.last; ++i) {
    if (!staff[i].Occupied) continue;
    for (int j = i + 1; j <= range.last; ++j) {
      if (staff[j].Occupied && staff[j].Score > staff[i].Score) std::swap(staff[i], staff[j]);
    }
  }
}

static_assert(std::is_trivially_copyable_v<TEmployee>, "records are copied as bytes");

namespace {

// A gathered record's score and its place among the level's occupied records.
struct SortKey {
  double Score;
  std::int16_t From;
};

// Insertion sort, best first: linear in the keys plus the places they move.
void InsertionSortBestFirst(SortKey* keys, int count) {
  for (int k = 1; k < count; ++k) {
    const SortKey key = keys[k];
    int j = k;
    for (; j > 0 && keys[j - 1].Score < key.Score; --j)
      keys[j] = keys[j - 1];
    keys[j] = key;
  }
}

// Bucket sort, best first, for keys in no particular order, such as the hires on the
// bottom level: each key goes into one of `count` buckets by a mapping that never
// decreases with the score, the buckets are laid out best first, and an insertion pass
// orders the few keys that share a bucket. Close to linear for spread-out scores such as
// normal ones; the result is the same as any sort's, only the time depends on the spread.
// keys must hold no NaN.
void BucketSortBestFirst(SortKey* keys, int count, SortKey* spare) {
  if (count < 2) return;
  double low = keys[0].Score;
  double high = keys[0].Score;
  for (int k = 1; k < count; ++k) {
    low = std::min(low, keys[k].Score);
    high = std::max(high, keys[k].Score);
  }
  // (score - low) * scale grows with the score in floating point too; a spread too wide
  // or too narrow for that only crowds the buckets, and the clamp keeps every index valid.
  const double top = count - 1;
  const double scale = top / (high - low);
  std::array<std::int16_t, kSlots + 1> starts{};
  std::array<std::int16_t, kSlots> bucketOf;
  for (int k = 0; k < count; ++k) {
    const double position = (keys[k].Score - low) * scale;
    const int bucket =
        position >= 0.0 ? (position < top ? static_cast<int>(position) : count - 1) : 0;
    bucketOf[k] = static_cast<std::int16_t>(count - 1 - bucket);  // best first
    ++starts[bucketOf[k] + 1];
  }
  for (int b = 1; b <= count; ++b)
    starts[b] = static_cast<std::int16_t>(starts[b] + starts[b - 1]);
  for (int k = 0; k < count; ++k)
    spare[starts[bucketOf[k]]++] = keys[k];
  std::copy(spare, spare + count, keys);
  InsertionSortBestFirst(keys, count);
}

// Merges two best-first lists into out; of two equal scores the first list's comes first.
void MergeBestFirst(const SortKey* a, int countA, const SortKey* b, int countB, SortKey* out) {
  int i = 0;
  int j = 0;
  while (i < countA && j < countB)
    *out++ = b[j].Score > a[i].Score ? b[j++] : a[i++];
  out = std::copy(a + i, a + countA, out);
  std::copy(b + j, b + countB, out);
}

// A level's occupied records, as keys split into two descending runs and the rest.
struct LevelKeys {
  std::array<std::int16_t, kSlots> slots;  // occupied slots in slot order
  std::array<SortKey, kSlots> runA;
  std::array<SortKey, kSlots> runB;
  std::array<SortKey, kSlots> rest;
  int occupied = 0;
  int countA = 0;
  int countB = 0;
  int countRest = 0;
};

}  // namespace

// The exchange sort leaves in each occupied slot, in turn, the highest score among the
// occupied slots from there on, and it exchanges only occupied records with each other.
// So with distinct scores its result is the one strictly descending arrangement of the
// level's records over its occupied slots, which is what this builds directly.
//
// After a period's hires a level holds its survivors in order, with the records promoted
// into its vacancies (themselves in order) and any hires in between. Each record goes onto
// the first of two descending runs that it extends, which takes up survivors and promoted
// records alike, or else to the rest; the rest is sorted, and the three are merged.
void reordering(Organisation& org, int level) {
  const SlotRange range = LevelSlots(org, level);
  if (range.last - range.first < 1) return;
  auto& staff = org.Staff;

  // The buffers are left uninitialised: only the entries written here are read.
  LevelKeys split;
  auto& [slots, runA, runB, rest, occupied, countA, countB, countRest] = split;
  for (int s = range.first; s <= range.last; ++s) {
    const TEmployee& record = staff[s];
    if (!record.Occupied) continue;
    const SortKey key{record.Score, static_cast<std::int16_t>(occupied)};
    if (std::isnan(key.Score)) return reorderingByExchange(org, level);
    slots[occupied++] = static_cast<std::int16_t>(s);
    if (countA == 0 || key.Score < runA[countA - 1].Score) {
      runA[countA++] = key;
    } else if (countB == 0 || key.Score < runB[countB - 1].Score) {
      runB[countB++] = key;
    } else {
      rest[countRest++] = key;
    }
  }
  if (countA == occupied) return;  // already in order: nothing moves

  std::array<SortKey, kSlots> merged;
  if (countRest <= 16) {
    InsertionSortBestFirst(rest.data(), countRest);
  } else {
    BucketSortBestFirst(rest.data(), countRest, merged.data());
  }
  std::array<SortKey, kSlots> order;
  MergeBestFirst(runA.data(), countA, runB.data(), countB, merged.data());
  MergeBestFirst(merged.data(), countA + countB, rest.data(), countRest, order.data());

  // Equal scores now stand side by side; their order is the exchange sort's to decide, on
  // the level as it still stands.
  for (int k = 1; k < occupied; ++k) {
    if (order[k].Score == order[k - 1].Score) return reorderingByExchange(org, level);
  }

  // Move the records whose place changes, from copies taken before any is overwritten.
  alignas(TEmployee) std::array<std::byte, sizeof(TEmployee) * kSlots> copies;
  for (int k = 0; k < occupied; ++k) {
    if (order[k].From != k)
      std::memcpy(&copies[sizeof(TEmployee) * k], &staff[slots[order[k].From]], sizeof(TEmployee));
  }
  for (int k = 0; k < occupied; ++k) {
    if (order[k].From != k)
      std::memcpy(&staff[slots[k]], &copies[sizeof(TEmployee) * k], sizeof(TEmployee));
  }
}

}  // namespace ct::organisation
