// Exact conversions between binary32 values and decimal digits.
#pragma once

#include <cstdint>

namespace recio {

// The first eight significant decimal digits of a positive finite value,
// truncated from its exact decimal expansion, with the value written as
// 0.D1D2D3... x 10^p.
struct LeadingDigits {
  std::uint32_t digits;  // D1..D8, from 10000000 to 99999999
  int p;
};
LeadingDigits leading_digits(float v);

// floor(e * log10(2)) for the binary exponents of binary32 values.
constexpr int floor_log10_pow2(int e) { return (e * 78913) >> 18; }

// The binary32 value of (-1)^negative * m * 10^e10: m (below 10^19) is rounded
// to the nearest value with a 64-bit significand, then that to the nearest
// binary32, both with ties to even. Returns 0, or 6104 when the magnitude of the
// 64-bit-significand value exceeds the largest binary32 value.
int decimal_to_float(bool negative, std::uint64_t m, std::int64_t e10, float& out);

}  // namespace recio
