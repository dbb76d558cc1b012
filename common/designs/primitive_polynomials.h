// Primitive polynomials over GF(2), found by search: the polynomials of degree d whose root
// x has order 2^d - 1 modulo the polynomial, so that its powers run through every non-zero
// remainder. A Sobol' sequence takes one for each dimension after the first. A polynomial is
// a word whose bit i is the coefficient of x^i: x^3 + x + 1 is 0b1011.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ct::designs {

// The highest power of x with a coefficient 1; -1 for the zero polynomial.
int PolynomialDegree(std::uint32_t polynomial);

// Whether the polynomial, of degree 1 to 31, is primitive.
bool IsPrimitive(std::uint32_t polynomial);

// The first `count` primitive polynomials, by degree and, within a degree, by their words.
std::vector<std::uint32_t> PrimitivePolynomials(std::size_t count);

}  // namespace ct::designs
