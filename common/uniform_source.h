// What a model needs of a random source: uniform reals in [0, 1) and uniform integers
// in [0, n). The models are templates over this, so tests can hand them a scripted
// source that pins each draw, and the programs the real generator, at no call cost.
#pragma once

#include <concepts>
#include <cstdint>

namespace ct {

template <class Source>
concept UniformSource = requires(Source& source, std::uint32_t n) {
  { source.uniform() } -> std::same_as<double>;
  { source.below(n) } -> std::same_as<std::uint32_t>;
};

}  // namespace ct
