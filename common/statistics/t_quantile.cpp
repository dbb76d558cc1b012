#include "common/statistics/t_quantile.h"

#include <cmath>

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

}  // namespace ct::statistics
