/*
 * Takes a job's share of women at the top from the model's own women_share measure, so class
 * activities and reports compute it alike.
 */
#include "organisation/job_set/clarvel_class_activities.h"

#include "common/experiment/model_figures.h"
#include "organisation/job_set/clarvel_job_set.h"

namespace ct::organisation {

std::optional<double> TopWomenShare(const ClarvelJobResult& job, const ClarvelSettings& settings) {
  // Looked up once, on the first call; the text has to match a measure's name and a level.
  static const auto share = *ct::experiment::FindModelStatistic<ClarvelJobSet>("women_share:8");
  return share.value(job, settings);
}

}  // namespace ct::organisation
