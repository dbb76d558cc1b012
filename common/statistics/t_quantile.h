// The factor of a 95 % confidence interval of a mean: t(0.975, df), the 0.975 quantile of
// Student's t distribution with df degrees of freedom (n - 1 for a mean of n values), so the
// interval is mean ± t · sd / √n.
#pragma once

#include <cstdint>

namespace ct::statistics {

// The quantile for df >= 1, rounded to a multiple of 2^-30 (about 1e-9). The math libraries of
// the native tools and of the browser compute it a few units in the last place apart; rounded,
// every front end has the same bits for the same df (checked for every df a page can run), and
// an interval's half-width, made from it by IEEE arithmetic alone, the same digits.
double TQuantile975(std::int64_t degreesOfFreedom);

// A digest (FNV-1a over each factor's 64 bits) of the factors for df = lowest .. highest: two
// front ends that give the same digest compute the same intervals from the same numbers.
std::uint64_t TQuantileDigest(std::int64_t lowest, std::int64_t highest);

}  // namespace ct::statistics
