// A Clarvel job's raw result as a record of a partial result file, and back.
#pragma once

#include <nlohmann/json.hpp>

#include "cli/clarvel/clarvel_job.h"

namespace ct::cli::clarvel {

nlohmann::json JobToJson(int job, const ClarvelJobResult& result);
ClarvelJobResult JobFromJson(const nlohmann::json& record);  // throws on a bad record

}  // namespace ct::cli::clarvel
