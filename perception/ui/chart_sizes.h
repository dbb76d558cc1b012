// Width and height of the three chart boxes of the perception windows. The process
// chart's point positions are measured up from the bottom of its box, so they use its
// height from this table.
#pragma once

#include <array>
#include <cstdint>

namespace ct::perception {

// GraphPop width, height; GraphPerception width, height; GraphProcess width, height.
inline constexpr std::array<std::int32_t, 6> ChartSizes{200, 200, 420, 200, 640, 200};

inline constexpr int kGraphPopWidth = ChartSizes[0];
inline constexpr int kGraphPopHeight = ChartSizes[1];
inline constexpr int kGraphPerceptionWidth = ChartSizes[2];
inline constexpr int kGraphPerceptionHeight = ChartSizes[3];
inline constexpr int kGraphProcessWidth = ChartSizes[4];
inline constexpr int kGraphProcessHeight = ChartSizes[5];

}  // namespace ct::perception
