// Clarvel's window as laid out: its controls, captions, fonts, colours and tab order, and
// what its radio items stand for in the model's terms.
#pragma once

#include <array>

#include "common/ui/window_layout.h"
#include "organisation/model/settings.h"

namespace ct::organisation {

const WindowLayout& ClarvelLayout();

// What the items of OrgForm and Discrimination stand for, in item order: the named values of
// the settings' tables.
inline constexpr std::array kOrgFormShapes = ValuesOf(kShapeNames);
inline constexpr std::array kDiscriminationBiases = ValuesOf(kBiasNames);

}  // namespace ct::organisation
