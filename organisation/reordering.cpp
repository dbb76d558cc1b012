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

bool HigherScore(const SortKey& a, const SortKey& b) {
  return a.Score > b.Score;
}

}  // namespace

// The exchange sort leaves in each occupied slot, in turn, the highest score among the
// occupied slots from there on, and it exchanges only occupied records with each other.
// So with distinct scores its result is the one strictly descending arrangement of the
// level's records over its occupied slots, which is what this builds directly.
void reordering(Organisation& org, int level) {
  const SlotRange range = LevelSlots(org, level);
  if (range.last - range.first < 1) return;
  auto& staff = org.Staff;

  // Keys of the occupied records in slot order, split into a descending run (kept from
  // the front of the buffer) and the records that break it (kept from the back). The
  // buffers are left uninitialised: only the entries written here are read.
  std::array<SortKey, kSlots> split;
  std::array<std::int16_t, kSlots> occupiedSlots;
  int occupied = 0;
  int inRun = 0;
  int outOfOrder = 0;
  for (int s = range.first; s <= range.last; ++s) {
    const TEmployee& record = staff[s];
    if (!record.Occupied) continue;
    if (std::isnan(record.Score)) return reorderingByExchange(org, level);
    const SortKey key{record.Score, static_cast<std::int16_t>(occupied)};
    occupiedSlots[occupied++] = static_cast<std::int16_t>(s);
    if (inRun == 0 || key.Score < split[inRun - 1].Score) {
      split[inRun++] = key;
    } else {
      split[kSlots - 1 - outOfOrder++] = key;
    }
  }
  const SortKey* const run = split.data();
  SortKey* const rest = split.data() + kSlots - outOfOrder;
  std::sort(rest, rest + outOfOrder, HigherScore);

  // Merge into the final order; any two equal scores end up side by side here, and then
  // the exchange sort decides their order on the level as it still stands.
  std::array<std::int16_t, kSlots> order;
  double previous = 0.0;
  for (int k = 0, a = 0, b = 0; k < occupied; ++k) {
    const bool takeRun = b == outOfOrder || (a < inRun && run[a].Score > rest[b].Score);
    const SortKey& next = takeRun ? run[a++] : rest[b++];
    if (k > 0 && next.Score == previous) return reorderingByExchange(org, level);
    previous = next.Score;
    order[k] = next.From;
  }

  // Write the records back over the occupied slots, from a copy of the level's records.
  alignas(TEmployee) std::array<std::byte, sizeof(TEmployee) * kSlots> copies;
  for (int k = 0; k < occupied; ++k)
    std::memcpy(&copies[sizeof(TEmployee) * k], &staff[occupiedSlots[k]], sizeof(TEmployee));
  for (int k = 0; k < occupied; ++k)
    std::memcpy(&staff[occupiedSlots[k]], &copies[sizeof(TEmployee) * order[k]], sizeof(TEmployee));
}

}  // namespace ct::organisation
