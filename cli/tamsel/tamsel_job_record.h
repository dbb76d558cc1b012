// A Tamsel2 job's raw result as a record of a partial result file, and back. Cells are
// listed group by group, periods 1 to 5 within each group.
#pragma once

#include <nlohmann/json.hpp>

#include "cli/tamsel/tamsel_job.h"

namespace ct::cli::tamsel {

nlohmann::json JobToJson(int job, const TamselJobResult& result);
TamselJobResult JobFromJson(const nlohmann::json& record);  // throws on a bad record

}  // namespace ct::cli::tamsel
