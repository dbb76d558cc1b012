#include "web/models_module.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/job_seed.h"
#include "organisation/model/organisation.h"
#include "perception/batch/batch_job_state.h"
#include "perception/model/settings.h"
#include "web/entry_text.h"
#include "web/job_replies.h"
#include "web/json_text.h"
#include "web/module_inputs.h"

namespace {

// Everything a call touches, made once: the scratch state of one job of each model and the
// reply, so no call allocates.
struct ModuleState {
  ct::organisation::Organisation organisation;
  ct::perception::batch::BatchJobState tamsel2;
  std::array<char, 4096> reply{};
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

std::string_view Text(const char* text) {
  return ct::web::EntryText(text);
}

const char* ErrorReply(std::string_view message) {
  return ct::web::ErrorReply(State().reply, message);
}

const char* Finished(const ct::web::JsonText& reply) {
  return reply.ok() ? reply.c_str() : ErrorReply("the reply does not fit its buffer");
}

}  // namespace

extern "C" {

const char* ct_clarvel_job(const char* shape, double bias, double leaveChance, const char* seed) {
  const auto parsedShape = ct::web::ParseShape(Text(shape));
  if (!parsedShape) return ErrorReply("shape: pyramid or rectangle");
  if (!(std::isfinite(bias) && bias >= 0.0)) return ErrorReply("bias: points >= 0");
  if (!(leaveChance > 0.0 && leaveChance < 1.0)) return ErrorReply("leaveChance: 0 < p < 1");
  const auto parsedSeed = ct::web::ParseSeed(Text(seed));
  if (!parsedSeed) return ErrorReply("seed: decimal digits, 0 to 18446744073709551615");

  ModuleState& state = State();
  ct::web::JsonText reply(state.reply);
  ct::web::WriteClarvelJob({*parsedShape, bias, leaveChance}, *parsedSeed, state.organisation,
                           reply);
  return Finished(reply);
}

const char* ct_tamsel2_job(double outgroupRate, const char* distribution, int runs,
                           const char* seed) {
  const auto& rates = ct::perception::kOutgroupRates;
  if (std::find(rates.begin(), rates.end(), outgroupRate) == rates.end())
    return ErrorReply("outgroupRate: 0.05, 0.1, 0.2 or 0.4");
  const auto parsedDistribution = ct::web::ParseDistribution(Text(distribution));
  if (!parsedDistribution) return ErrorReply("distribution: bell, skew or bimodal");
  if (runs < 1) return ErrorReply("runs: at least 1");
  const auto parsedSeed = ct::web::ParseSeed(Text(seed));
  if (!parsedSeed) return ErrorReply("seed: decimal digits, 0 to 18446744073709551615");

  ModuleState& state = State();
  ct::web::JsonText reply(state.reply);
  ct::web::WriteTamsel2Job({outgroupRate, *parsedDistribution}, runs, *parsedSeed, state.tamsel2,
                           reply);
  return Finished(reply);
}

const char* ct_job_seed(const char* batchSeed, int combination, int job) {
  const auto parsedSeed = ct::web::ParseSeed(Text(batchSeed));
  if (!parsedSeed) return ErrorReply("batchSeed: decimal digits, 0 to 18446744073709551615");
  if (combination < 0) return ErrorReply("combination: counted from 0");
  if (job < 0) return ErrorReply("job: counted from 0");

  const std::uint64_t seed = ct::JobSeed(*parsedSeed, static_cast<std::uint64_t>(combination),
                                         static_cast<std::uint64_t>(job));
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), seed).ptr;
  ct::web::JsonText reply(State().reply);
  reply.beginObject();
  reply.key("job_seed");
  reply.string(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
  reply.endObject();
  return Finished(reply);
}

}  // extern "C"
