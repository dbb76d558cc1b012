// The facets of the experiment page's plots of Tamsel2: groups 1 and 2 by name.
#pragma once

#include <array>
#include <string_view>

#include "perception/model/job_state.h"

namespace ct::perception::batch {

inline constexpr std::array<std::string_view, kGroups + 1> kGroupNames{"", "ingroup", "outgroup"};

}  // namespace ct::perception::batch
