// One whole period of the perception model, as both programs and the command-line tool run
// it: the four encoding steps, then recall and the measures. The caller advances PeriodNo
// before calling this and shows the period afterwards.
#pragma once

#include "common/uniform_source.h"
#include "perception/model/encoding.h"
#include "perception/model/job_state.h"
#include "perception/model/recall.h"

namespace ct::perception {

template <ct::UniformSource Source>
void SimulatePeriod(JobState& state, Source& source) {
  SamplePopulation(state, source);
  SelectNoticed(state, source);
  Forget(state, source);
  StoreNoticed(state);
  Recall(state, source);
  ComputeMeasures(state);
}

}  // namespace ct::perception
