// The settings of a set of jobs that both models' tools and the browser share: the seed of
// the job set, from which every job's own seed comes (job_seed.h), the jobs per combination
// (each tool has its own standard count) and the worker threads that run them.
#pragma once

#include <cstdint>
#include <limits>

#include "common/setting_table.h"
#include "common/settings_schema.h"

namespace ct {

inline constexpr WholeSetting<std::uint64_t> kSeedSetting{
    "--seed", "seed", 0, std::numeric_limits<std::uint64_t>::max()};

inline constexpr WholeSetting<int> kJobsSetting{"--jobs", "jobs", 1, 100'000'000};
inline constexpr SettingLook kJobsLook{.label = "Jobs per combination",
                                       .what = "jobs per combination"};

inline constexpr WholeSetting<int> kThreadsSetting{"--threads", "threads", 1, 1024};

// The half-width of the 95 % interval a run that stops at a chosen precision aims at.
inline constexpr Setting<double> kPrecisionSetting{
    .option = "--precision",
    .field = "precision",
    .names = {},
    .standard = 0.0,
    .numbers = NumberRange{0.0, Bound::Open, std::numeric_limits<double>::infinity(), Bound::Open,
                           "a half-width h > 0"}};

}  // namespace ct
