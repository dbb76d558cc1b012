// The digest of the intervals' factors for df = lowest .. highest, as the tools compute them,
// printed for the browser test, which compares it with the experiment page's module's.
#include <cstdio>
#include <cstdlib>

#include "common/statistics/t_quantile.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: interval_factors LOWEST HIGHEST\n");
    return 2;
  }
  std::printf("%llu\n", static_cast<unsigned long long>(ct::statistics::TQuantileDigest(
                            std::atoll(argv[1]), std::atoll(argv[2]))));
  return 0;
}
