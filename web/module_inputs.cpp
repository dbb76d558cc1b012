/*
 * Turns text into a seed or an enumerator, giving an empty optional for anything that does not
 * match as a whole. Names are compared exactly, so "Pyramid" with a capital is refused.
 */
#include "web/module_inputs.h"

#include <charconv>

namespace ct::web {

using ct::organisation::Shape;
using ct::perception::PopulationDistribution;

std::optional<std::uint64_t> ParseSeed(std::string_view decimal) {
  // from_chars alone would take a leading minus sign.
  if (decimal.empty() || decimal.front() < '0' || decimal.front() > '9') return std::nullopt;
  std::uint64_t seed = 0;
  const char* end = decimal.data() + decimal.size();
  const auto [stop, error] = std::from_chars(decimal.data(), end, seed);
  // Parsing stops at the first non-digit, so "12a" leaves stop short of end and is refused;
  // 18446744073709551616 is one too large and sets error.
  if (error != std::errc() || stop != end) return std::nullopt;
  return seed;
}

std::optional<Shape> ParseShape(std::string_view name) {
  if (name == "pyramid") return Shape::Pyramid;
  if (name == "rectangle") return Shape::Rectangle;
  return std::nullopt;
}

std::optional<PopulationDistribution> ParseDistribution(std::string_view name) {
  if (name == "bell") return PopulationDistribution::Bell;
  if (name == "skew") return PopulationDistribution::Skew;
  if (name == "bimodal") return PopulationDistribution::Bimodal;
  return std::nullopt;
}

}  // namespace ct::web
