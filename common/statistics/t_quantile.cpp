#include "common/statistics/t_quantile.h"

#include <cmath>
#include <cstring>

#include <boost/math/distributions/students_t.hpp>

namespace ct::statistics {

namespace {

// No error may throw (the browser's modules are built without exceptions) and none can
// arise for df >= 1; the computation stays in double, as on every front end.
using namespace boost::math::policies;
using NoThrow =
    policy<domain_error<errno_on_error>, pole_error<errno_on_error>, overflow_error<errno_on_error>,
           evaluation_error<errno_on_error>, rounding_error<errno_on_error>, promote_double<false>>;

constexpr double kGrid = 0x1p30;

}  // namespace

double TQuantile975(std::int64_t degreesOfFreedom) {
  const boost::math::students_t_distribution<double, NoThrow> t(
      static_cast<double>(degreesOfFreedom));
  return std::nearbyint(boost::math::quantile(t, 0.975) * kGrid) / kGrid;
}

std::uint64_t TQuantileDigest(std::int64_t lowest, std::int64_t highest) {
  std::uint64_t digest = 0xcbf29ce484222325ull;
  for (std::int64_t df = lowest; df <= highest; ++df) {
    const double factor = TQuantile975(df);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &factor, sizeof bits);
    for (int byte = 0; byte < 8; ++byte) {
      digest ^= (bits >> (8 * byte)) & 0xffu;
      digest *= 0x100000001b3ull;
    }
  }
  return digest;
}

}  // namespace ct::statistics
