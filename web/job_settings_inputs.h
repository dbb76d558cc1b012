// A job's settings as a page hands them over, one text per setting, read through the settings'
// tables into the model's settings; a refusal is kept in the inputs, the first one winning.
#pragma once

#include <utility>

#include "organisation/batch/clarvel_job_set.h"
#include "organisation/model/job_length.h"
#include "perception/batch/tamsel_job_set.h"
#include "web/entry_text.h"
#include "web/module_inputs.h"

namespace ct::web {

inline organisation::ClarvelSettings ReadClarvelSettings(ModuleInputs& inputs, const char* shape,
                                                         const char* bias, const char* turnover,
                                                         const char* maxPeriods) {
  using namespace ct::organisation;
  ClarvelSettings settings;
  settings.shape = inputs.Read(kShapeSetting, shape);
  settings.bias = inputs.Read(kBiasSetting, bias);
  settings.leaveChance = inputs.Read(kLeaveChanceSetting, turnover);
  settings.maxPeriods = inputs.Read(kMaxPeriodsSetting, maxPeriods);
  if (!inputs.refusal()) {
    // A turnover too low to replace the staff within the period limit is refused as the
    // tools refuse it.
    if (auto refusal =
            TooLowLeaveChance(settings.leaveChance, EntryText(turnover), kLeaveChanceSetting.field,
                              settings.maxPeriods, kMaxPeriodsSetting.field))
      inputs.Refuse(std::move(*refusal));
  }
  return settings;
}

inline perception::TamselSettings ReadTamselSettings(ModuleInputs& inputs, const char* rate,
                                                     const char* dist, const char* runs) {
  using namespace ct::perception;
  TamselSettings settings;
  settings.outgroupRate = inputs.Read(kOutgroupRateSetting, rate);
  settings.distribution = inputs.Read(kDistributionSetting, dist);
  settings.runs = inputs.Read(kRunsSetting, runs);
  return settings;
}

}  // namespace ct::web
