// Morris trajectories for elementary effects: each of r trajectories starts at a random point
// of a grid of p levels per factor (0, 1/(p-1), ..., 1 of each range) and moves one factor at
// a time, in a random order, by the step delta = p / (2 (p - 1)) up or down, so that its
// k + 1 points differ one factor at a time. Each start is drawn so that every move stays on
// the grid: a factor moving up starts at one of the levels 0 .. p/2 - 1 (at most 1 - delta),
// one moving down p/2 levels higher; each of the p levels is then visited equally often.
#pragma once

#include <cstdint>
#include <span>

#include "common/designs/design.h"

namespace ct::designs {

// r >= 1 trajectories of the factors (at least one) on a grid of an even number p >= 2 of
// levels, from the seed alone. The draws, trajectory by trajectory: each factor's starting
// level among the p/2 lowest and whether it moves up, factor by factor, then the order of the
// moves (Fisher-Yates from the last place down).
Design MorrisDesign(std::uint64_t seed, std::span<const DesignFactor> factors,
                    std::size_t trajectories, int levels);

}  // namespace ct::designs
