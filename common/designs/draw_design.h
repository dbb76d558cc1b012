// Drawing a design as the tools, the page and the bindings ask for one: the kind, the factors
// with their ranges, the samples, a Morris grid's levels and the experiment's seed, checked
// and refused with one line naming what is wrong, then drawn by the kind's own code. The
// points depend on the seed, the kind, the samples and the levels and on how many factors
// there are, never on threads; the ranges only place them.
#pragma once

#include <cstdint>
#include <vector>

#include "common/designs/design.h"
#include "common/designs/design_settings.h"
#include "common/setting_lists.h"

namespace ct::designs {

struct DesignRequest {
  DesignKind kind = DesignKind::LatinHypercube;  // not File: a file's points are read
  std::vector<DesignFactor> factors;             // in the order of the model's schema
  int samples = kSamplesSetting.standard;        // points, base rows or trajectories
  int levels = kLevelsSetting.standard;          // Morris only
  std::uint64_t seed = 0;
};

// The points a request gives in all: N, N (k + 2) or r (k + 1).
std::size_t PointsOf(DesignKind kind, std::size_t factors, std::size_t samples);

// The design, or the line that refuses the request: no factor or too many, a factor named
// twice or without a range low < high (finite), samples or levels out of their tables, or
// more points in all than kMostPoints. Naming says how the samples and levels are named.
Reading<Design> DrawDesign(const DesignRequest& request, Naming naming = Naming::Fields);

}  // namespace ct::designs
