// Exact conversions between binary32 values and decimal digits.
#pragma once

#include <cstdint>

#include "recio/status.h"

namespace recio {

// The first eight significant decimal digits of a positive finite value,
// truncated from its exact decimal expansion, with the value written as
// 0.D1D2D3... x 10^p.
struct LeadingDigits {
  std::uint32_t digits;  // D1..D8, from 10000000 to 99999999
  int p;
};
LeadingDigits leading_digits(float v);

// floor(e * log10(2)) for the binary exponents of binary32 values, -149 to
// 127, the only ones the program gives it (tests/recio/exactness_test.cpp
// checks each against exact arithmetic). 78913 / 2^18 exceeds log10(2) by
// about 3.0e-6, and no e * log10(2) of that range lies that close below an
// integer, so the product floors the same. The arithmetic shift of a
// negative product rounds toward minus infinity, as floor does.
constexpr int floor_log10_pow2(int e) { return (e * 78913) >> 18; }
static_assert(floor_log10_pow2(-149) == -45 && floor_log10_pow2(-1) == -1 && floor_log10_pow2(0) == 0 &&
              floor_log10_pow2(10) == 3 && floor_log10_pow2(127) == 38 && floor_log10_pow2(-10) == -4);

// The binary32 value of (-1)^negative * m * 10^e10: m (below 10^19) is rounded
// to the nearest value with a 64-bit significand, then that to the nearest
// binary32, both with ties to even. Returns kOk, or a real out of range when
// the magnitude of the 64-bit-significand value exceeds the largest binary32 value.
Status decimal_to_float(bool negative, std::uint64_t m, std::int64_t e10, float& out);

// The binary32 value of (-1)^negative * m * 10^e10 rounded once, to nearest
// with ties to even: for values computed exactly in decimal (a product of
// two decimals) that must reach binary32 with a single rounding. Returns kOk,
// or a real out of range when the rounded magnitude exceeds the largest
// binary32 value.
Status decimal_to_float_once(bool negative, unsigned __int128 m, std::int64_t e10, float& out);
// The same where the caller has found whether binary64 arithmetic rounds to
// nearest (double_rounds_to_nearest(), once for many values made under one
// floating-point environment).
Status decimal_to_float_once(bool negative, unsigned __int128 m, std::int64_t e10, float& out, bool rounds_to_nearest);
// Whether binary64 arithmetic rounds to nearest now: the fast routes rely on it.
bool double_rounds_to_nearest();

}  // namespace recio
