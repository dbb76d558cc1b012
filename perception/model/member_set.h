// A set of member numbers 1 to 20, as the noticed members and the outgroup of a period are
// kept: one bit per member in a 32-bit mask, so the steps can test, add and remove members
// without branches or allocation.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

namespace ct::perception {

class MemberSet {
 public:
  bool contains(int member) const { return (bits_ >> member) & 1u; }
  void insert(int member) { bits_ |= bit(member); }
  // Adds or removes the member as the condition says.
  void assign(int member, bool present) {
    bits_ = (bits_ & ~bit(member)) | (static_cast<std::uint32_t>(present) << member);
  }
  void clear() { bits_ = 0; }

  int count() const { return std::popcount(bits_); }
  bool empty() const { return bits_ == 0; }

  // Calls visit(member) for each member of the set, in ascending order.
  template <class Visitor>
  void forEachAscending(Visitor&& visit) const {
    for (std::uint32_t rest = bits_; rest != 0; rest &= rest - 1) {
      visit(std::countr_zero(rest));
    }
  }

  bool operator==(const MemberSet&) const = default;

 private:
  static std::uint32_t bit(int member) {
    assert(member >= 1 && member <= 20);
    return std::uint32_t{1} << member;
  }

  std::uint32_t bits_ = 0;
};

}  // namespace ct::perception
