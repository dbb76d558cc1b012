// The settings of a design, as tables the tools, the page and the bindings read alike: the
// kind of design, its samples (a Latin hypercube's points, a Sobol' design's base rows, a
// Morris design's trajectories), a Morris grid's levels, and the bootstrap's resamples, with
// the bounds that keep a design's table and its estimators' work within reach.
#pragma once

#include <array>
#include <cstddef>

#include "common/designs/design.h"
#include "common/setting_table.h"

namespace ct::designs {

inline constexpr std::array<NamedValue<DesignKind>, 3> kDesignNames{{
    {"lhs", DesignKind::LatinHypercube},
    {"sobol", DesignKind::Sobol},
    {"morris", DesignKind::Morris},
}};

inline constexpr Setting<DesignKind> kDesignSetting{.option = "--design",
                                                    .field = "design",
                                                    .names = kDesignNames,
                                                    .standard = DesignKind::LatinHypercube};

// The most factors a design varies, and the most points it has in all (a Sobol' design of N
// base rows has N (k + 2), a Morris design of r trajectories r (k + 1)).
inline constexpr std::size_t kMostFactors = 64;
inline constexpr std::size_t kMostPoints = std::size_t{1} << 20;

inline constexpr WholeSetting<int> kSamplesSetting{"--samples", "samples", 2, 1 << 20, 64};

// A Morris grid's levels: even, so that the step p / (2 (p - 1)) falls on the grid.
inline constexpr WholeSetting<int> kLevelsSetting{"--levels", "levels", 2, 64, 4};

// The bootstrap's resamples of the base rows or trajectories behind each interval.
inline constexpr WholeSetting<int> kResamplesSetting{"--resamples", "resamples", 100, 10'000, 1000};

}  // namespace ct::designs
