// Clarvel's window as laid out: its controls, captions, fonts, colours and tab order, and
// what its radio items stand for in the model's terms.
#pragma once

#include <array>

#include "common/ui/window_layout.h"
#include "organisation/model/organisation.h"

namespace ct::organisation {

const WindowLayout& ClarvelLayout();

// What the items of OrgForm and Discrimination stand for, in item order.
inline constexpr std::array kOrgFormShapes{Shape::Pyramid, Shape::Rectangle};
inline constexpr std::array kDiscriminationBiases{kOnePercentBias, kFivePercentBias};

}  // namespace ct::organisation
