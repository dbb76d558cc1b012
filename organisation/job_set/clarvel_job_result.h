// What a Clarvel job leaves, from which its statistics are computed in job order: the periods
// it took, each level's women and mean score at its end, and whether it ended.
#pragma once

#include <array>

#include "organisation/model/organisation.h"

namespace ct::organisation {

struct ClarvelJobResult {
  int periods = 0;
  std::array<int, kLevels + 1> women{};         // by level 1..8 at the end of the job
  std::array<double, kLevels + 1> meanScore{};  // by level 1..8 at the end of the job
  bool finished = true;  // false: stopped at the period limit, left out of the statistics
};

}  // namespace ct::organisation
