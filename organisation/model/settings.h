// The settings of a Clarvel job in the model's own terms: the organisation's shape, the
// score bonus of every man in points, and the chance of leaving per period.
#pragma once

#include "organisation/model/organisation.h"

namespace ct::organisation {

struct OrganisationSettings {
  Shape shape = Shape::Pyramid;
  double bias = kFivePercentBias;
  double leaveChance = kStandardLeaveChance;

  friend bool operator==(const OrganisationSettings&, const OrganisationSettings&) = default;
};

// Puts the shape's head-counts in force; used at job start and whenever the user picks
// another shape, also during a job.
inline void SelectShape(Organisation& org, Shape shape) {
  org.LevelSize = LevelSizesOf(shape);
}

inline void ReadSettings(Organisation& org, const OrganisationSettings& settings) {
  SelectShape(org, settings.shape);
  org.Bias = settings.bias;
  org.LeaveChance = settings.leaveChance;
}

}  // namespace ct::organisation
