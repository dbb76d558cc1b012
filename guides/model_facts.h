// The numbers the guides and the models' descriptions quote, read from the models' own
// constants, settings' tables and window layouts: the organisation's levels and sizes, the
// bias, the scores, the chance of leaving; the perception model's members, periods,
// probabilities, outgroup rates and distributions; each window's controls and captions; and
// the tools' option for each field. The documents are filled from these, never typed again.
#pragma once

#include <nlohmann/json.hpp>

namespace ct::guides {

nlohmann::ordered_json ModelFacts();

}  // namespace ct::guides
