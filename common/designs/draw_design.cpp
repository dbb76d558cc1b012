/*
 * Turns a request into a drawn design or a one-line refusal, stopping at the first fault found.
 * The checks run from the kind to the factors, the samples, the total number of points and, for
 * Morris alone, the levels, before a drawing function allocates its table. Their order matters:
 * the factor count and the samples are bounded before they are multiplied, and the samples are
 * known to be positive before they become unsigned.
 */
#include "common/designs/draw_design.h"

#include <cmath>
#include <string>

#include "common/designs/latin_hypercube.h"
#include "common/designs/morris_design.h"
#include "common/designs/saltelli_design.h"
#include "common/number_text.h"

namespace ct::designs {

namespace {

// Returns no value when the factors pass. They are checked in order, so the refusal names the
// earliest faulty one, and a bad range is told before a repeated name.
std::optional<std::string> FactorsRefusal(const std::vector<DesignFactor>& factors) {
  if (factors.empty())
    return std::string(
        "design: no setting is given a range; allowed: at least one setting as low:high");
  if (factors.size() > kMostFactors)
    return "design: " + std::to_string(factors.size()) +
           " settings are given ranges; allowed: at most " + std::to_string(kMostFactors);
  for (std::size_t i = 0; i < factors.size(); ++i) {
    const DesignFactor& factor = factors[i];
    const std::string range = ShortestText(factor.low) + ":" + ShortestText(factor.high);
    // The strict comparison also refuses an empty range such as 2:2.
    if (!std::isfinite(factor.low) || !std::isfinite(factor.high) || !(factor.low < factor.high))
      return setting_text::Refusal(factor.name, range, "is not a range",
                                   "low:high with low < high");
    // Looking only at earlier factors makes the later of two equal names the one refused, with its
    // own range. With at most 64 factors that is at most 2016 comparisons.
    for (std::size_t j = 0; j < i; ++j) {
      if (factors[j].name == factor.name)
        return setting_text::Refusal(factor.name, range, "is a second range",
                                     "one range for each setting");
    }
  }
  return std::nullopt;
}

}  // namespace

// With 3 factors and 64 samples: 64 points for a Latin hypercube, 320 for Sobol, 256 for Morris.
// The product is not checked for overflow, so bound both numbers first, as DrawDesign does.
std::size_t PointsOf(DesignKind kind, std::size_t factors, std::size_t samples) {
  switch (kind) {
    case DesignKind::Sobol:
      return samples * (factors + 2);
    case DesignKind::Morris:
      return samples * (factors + 1);
    case DesignKind::LatinHypercube:
    case DesignKind::File:
      break;
  }
  return samples;
}

Reading<Design> DrawDesign(const DesignRequest& request, Naming naming) {
  using Result = Reading<Design>;
  if (request.kind == DesignKind::File)
    return Result::Refused("design: a design file's points are read, not drawn");
  if (std::optional<std::string> refusal = FactorsRefusal(request.factors))
    return Result::Refused(std::move(*refusal));

  const std::string samplesText = std::to_string(request.samples);
  const std::string_view samplesName = NameIn(kSamplesSetting, naming);
  // Tested while still an int: a negative number cast to std::size_t would become a huge one.
  if (request.samples < kSamplesSetting.low || request.samples > kSamplesSetting.high)
    return Result::Refused(kSamplesSetting.Refusal(samplesName, samplesText));
  const auto samples = static_cast<std::size_t>(request.samples);
  const std::size_t k = request.factors.size();
  const std::size_t points = PointsOf(request.kind, k, samples);
  // Samples within their own table can still be too many here: 16,000 Sobol base rows of 64
  // factors give 1,056,000 points, above 1,048,576.
  if (points > kMostPoints)
    return Result::Refused(
        setting_text::Refusal(samplesName, samplesText,
                              "is too many for " + std::to_string(k) +
                                  " settings: " + std::to_string(points) + " points in all",
                              "at most " + std::to_string(kMostPoints) + " points in all"));

  switch (request.kind) {
    case DesignKind::LatinHypercube:
      return Result::Of(LatinHypercube(request.seed, request.factors, samples));
    case DesignKind::Sobol:
      return Result::Of(SaltelliDesign(request.seed, request.factors, samples));
    case DesignKind::Morris: {
      const int levels = request.levels;
      // MorrisDesign halves the levels in whole numbers, so an odd count must not reach it. Other
      // kinds ignore the levels, whatever their value.
      if (levels < kLevelsSetting.low || levels > kLevelsSetting.high || levels % 2 != 0)
        return Result::Refused(setting_text::Refusal(
            NameIn(kLevelsSetting, naming), std::to_string(levels), "is not allowed",
            "an even whole number from " + std::to_string(kLevelsSetting.low) + " to " +
                std::to_string(kLevelsSetting.high)));
      return Result::Of(MorrisDesign(request.seed, request.factors, samples, levels));
    }
    // File was already refused at the top; the case and the return below leave no path without a
    // result.
    case DesignKind::File:
      break;
  }
  return Result::Refused("design: a design file's points are read, not drawn");
}

}  // namespace ct::designs
