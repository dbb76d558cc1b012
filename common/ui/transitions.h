// A run control's transitions as data, the one thing that decides what an event does to its
// state. A state takes an event only where a row from it names the event; there the
// event's handler runs first, and then the first of those rows whose guard holds (a guard
// reads what the handler left) says what follows: the state it enters (shown anew, also
// where it is the same state), or none, where the state stays as it is and nothing is shown
// anew; and whether the job ends there, with its end line in the log.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "common/ui/window_event.h"

namespace ct {

// The states a row leaves from.
template <class State>
class StateSet {
 public:
  constexpr StateSet(std::initializer_list<State> states) {
    for (const State state : states)
      bits_ |= Bit(state);
  }
  constexpr bool contains(State state) const { return (bits_ & Bit(state)) != 0; }

 private:
  static constexpr std::uint32_t Bit(State state) {
    return std::uint32_t{1} << static_cast<unsigned>(state);
  }
  std::uint32_t bits_ = 0;
};

// A row's `to` where the state stays as it is.
inline constexpr std::nullopt_t kStays = std::nullopt;

template <class State, class Guard>
struct Transition {
  StateSet<State> from;
  WindowEvent event;  // an Advance row stands for a slice of any size
  Guard guard;
  std::optional<State> to;
  bool endsJob = false;
};

template <class State, class Guard, std::size_t N>
using Transitions = std::array<Transition<State, Guard>, N>;

// Whether the state takes the event: whether any row from it names the event.
template <class State, class Guard, std::size_t N>
constexpr bool Takes(const Transitions<State, Guard, N>& transitions, State state,
                     const WindowEvent& event) {
  for (const Transition<State, Guard>& row : transitions) {
    if (row.from.contains(state) && row.event.isLike(event)) return true;
  }
  return false;
}

// The row that applies once the handler has run: the first from the state for the event
// whose guard holds (holds(guard) says); null where none does.
template <class State, class Guard, std::size_t N, class Holds>
constexpr const Transition<State, Guard>* Chosen(const Transitions<State, Guard, N>& transitions,
                                                 State state, const WindowEvent& event,
                                                 Holds holds) {
  for (const Transition<State, Guard>& row : transitions) {
    if (row.from.contains(state) && row.event.isLike(event) && holds(row.guard)) return &row;
  }
  return nullptr;
}

// Whether every event a state takes ends, among its rows from the state, in one whose guard
// always holds, so that a taken event always finds its row. States are 0 to stateCount - 1.
template <class State, class Guard, std::size_t N>
constexpr bool EveryTakenEventFindsARow(const Transitions<State, Guard, N>& transitions,
                                        std::size_t stateCount, Guard always) {
  for (std::size_t s = 0; s < stateCount; ++s) {
    const auto state = static_cast<State>(s);
    for (const Transition<State, Guard>& row : transitions) {
      if (!row.from.contains(state)) continue;
      const Transition<State, Guard>* last = nullptr;
      for (const Transition<State, Guard>& other : transitions) {
        if (other.from.contains(state) && other.event.isLike(row.event)) last = &other;
      }
      if (last->guard != always) return false;
    }
  }
  return true;
}

}  // namespace ct
