// The models the browser's modules run, found by the name the experiment page gives them
// ("clarvel", "tamsel2"): each its job set, whose traits and schema say everything else.
#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "organisation/job_set/clarvel_job_set.h"
#include "perception/job_set/tamsel_job_set.h"

namespace ct::web {

using ExperimentModels =
    std::tuple<ct::organisation::ClarvelJobSet, ct::perception::batch::TamselJobSet>;

// Calls f(JobSet{}) for every model, in order.
template <class F>
void ForEachExperimentModel(F&& f) {
  std::apply([&](auto... models) { (f(models), ...); }, ExperimentModels{});
}

// Calls f(JobSet{}) for the model of that name; false where there is none.
template <class F>
bool WithExperimentModel(std::string_view name, F&& f) {
  bool found = false;
  ForEachExperimentModel([&](auto model) {
    if (!found && decltype(model)::kModel == name) {
      found = true;
      f(model);
    }
  });
  return found;
}

// "model: 'x' is not allowed; allowed: clarvel or tamsel2"
inline std::string UnknownModel(std::string_view name) {
  std::string allowed;
  std::size_t count = std::tuple_size_v<ExperimentModels>;
  std::size_t index = 0;
  ForEachExperimentModel([&](auto model) {
    if (index > 0) allowed += index + 1 == count ? " or " : ", ";
    allowed += decltype(model)::kModel;
    ++index;
  });
  return setting_text::Refusal("model", name, "is not allowed", allowed);
}

}  // namespace ct::web
