// What a page hands the browser module as text, read into the models' own terms: a 64-bit
// seed as a decimal string (a JavaScript number holds only 53 bits), the organisation's
// shape and the population distribution by name, as the command-line tools name them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "organisation/model/organisation.h"
#include "perception/model/population_distributions.h"

namespace ct::web {

// Digits only, 0 to 18446744073709551615.
std::optional<std::uint64_t> ParseSeed(std::string_view decimal);

// "pyramid" or "rectangle".
std::optional<ct::organisation::Shape> ParseShape(std::string_view name);

// "bell", "skew" or "bimodal".
std::optional<ct::perception::PopulationDistribution> ParseDistribution(std::string_view name);

}  // namespace ct::web
