// The window Tamsel2 and Tamsel1 share, as laid out for each of them (they differ in a few
// controls), and what its radio items stand for in the model's terms.
#pragma once

#include <array>

#include "common/ui/window_layout.h"
#include "perception/model/population_distributions.h"
#include "perception/model/settings.h"

namespace ct::perception {

// Tamsel2 counts runs and periods and calls itself by name; Tamsel1 counts periods only,
// with its counter further up, and calls itself the demo version.
const WindowLayout& Tamsel2Layout();
const WindowLayout& Tamsel1Layout();

// What the items of OutRate and DistPop stand for, in item order: the named values of the
// settings' tables.
inline constexpr std::array kOutRateShares = ValuesOf(kOutgroupRateNames);
inline constexpr std::array kDistPopDistributions = ValuesOf(kDistributionNames);

}  // namespace ct::perception
