#include "organisation/model/reordering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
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

namespace {

static_assert(std::is_trivially_copyable_v<TEmployee> && std::is_aggregate_v<TEmployee>,
              "records are copied as bytes into untyped buffers");

// Room for a level's records without constructing them: filled only by copies.
class RecordBuffer {
 public:
  TEmployee* data() { return reinterpret_cast<TEmployee*>(bytes_.data()); }

 private:
  alignas(TEmployee) std::array<std::byte, sizeof(TEmployee) * kSlots> bytes_;
};

// A record's score and its place in the list being sorted.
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
void BucketSortBestFirst(SortKey* keys, int count) {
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
  std::array<SortKey, kSlots> spare;
  for (int k = 0; k < count; ++k)
    spare[starts[bucketOf[k]]++] = keys[k];
  std::copy(spare.data(), spare.data() + count, keys);
  InsertionSortBestFirst(keys, count);
}

// Puts records in order, best first, through keys of their scores.
void SortRecordsBestFirst(TEmployee* records, int count, TEmployee* spare) {
  constexpr int kInsertionOnly = 16;
  std::array<SortKey, kSlots> keys;
  for (int k = 0; k < count; ++k)
    keys[k] = SortKey{records[k].Score, static_cast<std::int16_t>(k)};
  if (count <= kInsertionOnly) {
    InsertionSortBestFirst(keys.data(), count);
  } else {
    BucketSortBestFirst(keys.data(), count);
  }
  for (int k = 0; k < count; ++k)
    spare[k] = records[keys[k].From];
  std::copy(spare, spare + count, records);
}

// Merges two best-first lists into out; of two equal scores the first list's comes first.
void MergeBestFirst(const TEmployee* a, int countA, const TEmployee* b, int countB,
                    TEmployee* out) {
  int i = 0;
  int j = 0;
  while (i < countA && j < countB)
    *out++ = b[j].Score > a[i].Score ? b[j++] : a[i++];
  out = std::copy(a + i, a + countA, out);
  std::copy(b + j, b + countB, out);
}

// The same merge, for the final order: false, with out incomplete, as soon as two records
// of equal score meet.
bool MergeBestFirstDistinct(const TEmployee* a, int countA, const TEmployee* b, int countB,
                            TEmployee* out) {
  int i = 0;
  int j = 0;
  double previous = std::numeric_limits<double>::quiet_NaN();  // equal to nothing
  while (i < countA && j < countB) {
    const TEmployee& next = b[j].Score > a[i].Score ? b[j++] : a[i++];
    if (next.Score == previous) return false;
    previous = next.Score;
    *out++ = next;
  }
  for (; i < countA; ++i) {
    if (a[i].Score == previous) return false;
    previous = a[i].Score;
    *out++ = a[i];
  }
  for (; j < countB; ++j) {
    if (b[j].Score == previous) return false;
    previous = b[j].Score;
    *out++ = b[j];
  }
  return true;
}

}  // namespace

// The exchange sort leaves in each occupied slot, in turn, the highest score among the
// occupied slots from there on, and it exchanges only occupied records with each other.
// So with distinct scores its result is the one strictly descending arrangement of the
// level's records over its occupied slots, which is what this builds directly.
//
// After a period's hires a level holds its survivors in order, with the records promoted
// into its vacancies (themselves in order) and any hires in between. Each record goes onto
// the first of two descending runs that it continues, which takes up survivors and
// promoted records alike, or else to the rest; the rest is sorted, and the three lists
// are merged.
void reordering(Organisation& org, int level) {
  const SlotRange range = LevelSlots(org, level);
  if (range.last - range.first < 1) return;
  auto& staff = org.Staff;

  // The buffers are left unconstructed: only the records copied in are read.
  RecordBuffer runA;
  RecordBuffer runB;
  RecordBuffer rest;
  int countA = 0;
  int countB = 0;
  int countRest = 0;
  double lastA = std::numeric_limits<double>::infinity();
  double lastB = std::numeric_limits<double>::infinity();
  for (int s = range.first; s <= range.last; ++s) {
    const TEmployee& record = staff[s];
    if (!record.Occupied) continue;
    const double score = record.Score;
    if (std::isnan(score)) return reorderingByExchange(org, level);
    if (score < lastA) {
      runA.data()[countA++] = record;
      lastA = score;
    } else if (score < lastB) {
      runB.data()[countB++] = record;
      lastB = score;
    } else {
      rest.data()[countRest++] = record;
    }
  }
  const int occupied = countA + countB + countRest;
  if (countA == occupied) return;  // already in order: nothing moves

  // Equal scores end up side by side in the merged order; their order is the exchange
  // sort's to decide, on the level as it still stands.
  RecordBuffer order;
  TEmployee* const sorted = order.data();
  if (countRest == 0) {
    if (!MergeBestFirstDistinct(runA.data(), countA, runB.data(), countB, sorted))
      return reorderingByExchange(org, level);
  } else {
    RecordBuffer merged;
    SortRecordsBestFirst(rest.data(), countRest, merged.data());
    MergeBestFirst(runA.data(), countA, runB.data(), countB, merged.data());
    if (!MergeBestFirstDistinct(merged.data(), countA + countB, rest.data(), countRest, sorted))
      return reorderingByExchange(org, level);
  }
  if (occupied == range.last - range.first + 1) {
    std::copy(sorted, sorted + occupied, &staff[range.first]);  // no vacancy in between
    return;
  }
  int k = 0;
  for (int s = range.first; s <= range.last; ++s) {
    if (staff[s].Occupied) staff[s] = sorted[k++];
  }
}

}  // namespace ct::organisation
