// An experiment as the page gives it: one model's settings as lists, exactly as the tools
// take their options (each a comma-separated list of values), the jobs per combination, the
// batch seed and whether to run every Clarvel combination again without bias. Read through
// the settings' tables into the combinations in the tools' order (Clarvel: shape, then bias,
// then turnover, the last varying fastest; Tamsel2: rate, then distribution), each with the
// record the tools write of its settings and the single values its jobs are given, and the
// command line that runs the same batch.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "organisation/model/settings.h"
#include "perception/model/settings.h"

namespace ct::web {

// The most jobs one page runs and holds (the comparison's included); a larger batch is the
// tools' work, on as many machines as it takes.
inline constexpr int kMostExperimentJobs = 50'000;

// The request's fields are texts named as the tools' files name the settings ("model",
// "shape", "bias", "turnover", "max_periods"; "rate", "dist", "runs"; "jobs", "seed") and
// "compare" ("1" or absent); a setting left out takes its standard value. The reply is the
// plan ({"model", "program", "seed", "jobs", "compare", "texts", "combinations", "command"})
// or {"error": "..."} with the one line that refuses the first value not allowed, the
// settings read last first, as the tools read their options.
nlohmann::json ExperimentPlan(const nlohmann::json& request);

// A combination's name in the plots' legends: "pyramid, 1%, turnover 0.15", "pyramid, 7.25
// points, turnover 0.15"; "rate 5%, bell". The period limit and the runs, one for all
// combinations, are left out.
std::string CombinationLabel(const ct::organisation::ClarvelSettings& settings);
std::string CombinationLabel(const ct::perception::TamselSettings& settings);

}  // namespace ct::web
