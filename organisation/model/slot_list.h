// Lists of slot numbers in slot order, such as the vacancies of a level, in fixed-size
// tables. They are built in one pass with no branch per slot, since which slots are vacant
// is left to chance and would defeat branch prediction.
#pragma once

#include <array>
#include <cstdint>

#include "organisation/model/organisation.h"

namespace ct::organisation {

class SlotList {
 public:
  // Adds slot at the end when keep is true.
  void AddIf(int slot, bool keep) {
    slots_[count_] = static_cast<std::int16_t>(slot);
    count_ += keep;
  }

  int size() const { return count_; }
  int operator[](int k) const { return slots_[k]; }
  const std::int16_t* begin() const { return slots_.data(); }
  const std::int16_t* end() const { return slots_.data() + count_; }

 private:
  std::array<std::int16_t, kSlots> slots_;  // only the first count_ are read
  int count_ = 0;
};

// The vacant slots of a range, in slot order.
inline SlotList VacantSlots(const Organisation& org, SlotRange range) {
  SlotList vacancies;
  for (int slot = range.first; slot <= range.last; ++slot)
    vacancies.AddIf(slot, !org.Staff[slot].Occupied);
  return vacancies;
}

// The first `wanted` occupied slots from slot `first` on, in slot order; fewer when the
// staff runs out.
inline SlotList OccupiedSlotsFrom(const Organisation& org, int first, int wanted) {
  SlotList occupied;
  for (int slot = first; slot <= kSlots && occupied.size() < wanted; ++slot)
    occupied.AddIf(slot, org.Staff[slot].Occupied);
  return occupied;
}

}  // namespace ct::organisation
