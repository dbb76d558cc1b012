#include "common/designs/primitive_polynomials.h"

#include <bit>

namespace ct::designs {

namespace {

// a * b modulo the polynomial, for a and b of lower degree.
std::uint64_t MultiplyModulo(std::uint64_t a, std::uint64_t b, std::uint64_t polynomial,
                             int degree) {
  std::uint64_t product = 0;
  for (int bit = 0; bit < degree; ++bit) {
    if ((b >> bit) & 1u) product ^= a << bit;
  }
  for (int bit = 2 * degree - 2; bit >= degree; --bit) {
    if ((product >> bit) & 1u) product ^= polynomial << (bit - degree);
  }
  return product;
}

// x^power modulo the polynomial.
std::uint64_t PowerOfX(std::uint64_t power, std::uint64_t polynomial, int degree) {
  std::uint64_t result = 1;
  std::uint64_t square = degree == 1 ? (2u ^ polynomial) : 2u;  // x itself, reduced
  for (; power > 0; power >>= 1) {
    if (power & 1u) result = MultiplyModulo(result, square, polynomial, degree);
    square = MultiplyModulo(square, square, polynomial, degree);
  }
  return result;
}

}  // namespace

int PolynomialDegree(std::uint32_t polynomial) {
  return polynomial == 0 ? -1 : 31 - std::countl_zero(polynomial);
}

bool IsPrimitive(std::uint32_t polynomial) {
  const int degree = PolynomialDegree(polynomial);
  if (degree < 1 || (polynomial & 1u) == 0) return false;
  const std::uint64_t order = (std::uint64_t{1} << degree) - 1;
  if (PowerOfX(order, polynomial, degree) != 1) return false;
  // The order of x divides 2^d - 1; it is all of it when no quotient by a prime factor of
  // 2^d - 1 already gives 1. (A reducible polynomial has fewer than 2^d - 1 units modulo it,
  // so an order this large also makes the polynomial irreducible.)
  std::uint64_t rest = order;
  for (std::uint64_t prime = 2; prime * prime <= rest; ++prime) {
    if (rest % prime != 0) continue;
    while (rest % prime == 0)
      rest /= prime;
    if (PowerOfX(order / prime, polynomial, degree) == 1) return false;
  }
  if (rest > 1 && PowerOfX(order / rest, polynomial, degree) == 1) return false;
  return true;
}

std::vector<std::uint32_t> PrimitivePolynomials(std::size_t count) {
  std::vector<std::uint32_t> found;
  for (int degree = 1; found.size() < count && degree <= 31; ++degree) {
    const std::uint32_t first = (std::uint32_t{1} << degree) | 1u;
    const std::uint32_t last = (std::uint32_t{2} << degree) - 1;
    for (std::uint32_t polynomial = first; found.size() < count; polynomial += 2) {
      if (IsPrimitive(polynomial)) found.push_back(polynomial);
      if (polynomial == last) break;
    }
  }
  return found;
}

}  // namespace ct::designs
