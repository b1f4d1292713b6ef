// The one rounding of an ordinate, m x 10^e to binary32, against glibc's
// correctly rounded strtof, on random values and on the hard ones: the
// exact midpoints between two binary32 values and their nearest decimal
// neighbours, where any shortcut through a wider format would go wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "recio/exact_decimal.h"
#include "tests/jcamp/jcamp_support.h"

namespace jcamp_test {
namespace {

using u128 = unsigned __int128;

std::string digits(u128 m) {
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
    m /= 10;
  } while (m != 0);
  return s;
}

// The rounded value, or an infinity where the conversion finds it beyond
// binary32, as strtof does.
float once(u128 m, int e) {
  float f = -1.0f;
  if (recio::decimal_to_float_once(false, m, e, f)) return INFINITY;
  return f;
}

float reference(u128 m, int e) { return std::strtof((digits(m) + "e" + std::to_string(e)).c_str(), nullptr); }

TEST(ExactOrdinates, RandomValuesRoundAsStrtof) {
  std::mt19937_64 rng(20240607);
  int bad = 0;
  for (int i = 0; i < 200000; ++i) {
    const int bits = static_cast<int>(rng() % 120) + 1;
    u128 m = (static_cast<u128>(rng()) << 64) | rng();
    if (bits < 128) m &= (static_cast<u128>(1) << bits) - 1;
    if (m == 0) m = 1;
    const int e = static_cast<int>(rng() % 90) - 70;
    const float got = once(m, e), want = reference(m, e);
    if (!same_bits(got, want) && ++bad <= 5) ADD_FAILURE() << digits(m) << "e" << e << ": " << got << ", strtof " << want;
  }
}

TEST(ExactOrdinates, MidpointsAndTheirNeighbours) {
  std::mt19937 rng(7);
  int bad = 0;
  for (int i = 0; i < 20000; ++i) {
    // A binary32 value q x 2^t and the midpoint (2q + 1) x 2^(t - 1) above
    // it, written exactly in decimal: (2q + 1) x 5^(1 - t) x 10^(t - 1).
    const std::uint32_t q = (rng() & 0x7fffffu) | 0x800000u;
    const int t = -static_cast<int>(rng() % 30) - 1;
    u128 m = 2 * static_cast<u128>(q) + 1;
    for (int k = 0; k < 1 - t; ++k) m *= 5;
    const int e = t - 1;
    for (u128 mm : {m - 1, m, m + 1}) {
      const float got = once(mm, e), want = reference(mm, e);
      if (!same_bits(got, want) && ++bad <= 5)
        ADD_FAILURE() << digits(mm) << "e" << e << ": " << got << ", strtof " << want;
    }
  }
}

// An integer times YFACTOR = 2^-k written out (5^k x 10^-k), as the DIF
// tables of the writer hold them: integers that need rounding to 24 bits,
// at and beside the midpoints of their binary32 neighbours.
TEST(ExactOrdinates, IntegersTimesAPowerOfTwoWrittenOut) {
  std::mt19937_64 rng(2026);
  int bad = 0;
  for (int i = 0; i < 20000; ++i) {
    const int j = static_cast<int>(rng() % 38);  // the binary places rounded away, 1 + j
    const std::uint64_t q = (rng() & 0x7fffffu) | 0x800000u;
    const u128 midpoint = (2 * static_cast<u128>(q) + 1) << j;
    const int most = (102 - j) * 3 / 7;  // 5^k times an integer of 26 + j bits stays below 2^128
    const int k = 1 + static_cast<int>(rng() % static_cast<std::uint64_t>(most));
    for (u128 n : {midpoint - 1, midpoint, midpoint + 1}) {
      u128 m = n;
      for (int p = 0; p < k; ++p) m *= 5;
      const float got = once(m, -k), want = reference(m, -k);
      if (!same_bits(got, want) && ++bad <= 5)
        ADD_FAILURE() << digits(m) << "e" << -k << ": " << got << ", strtof " << want;
    }
  }
}

}  // namespace
}  // namespace jcamp_test
