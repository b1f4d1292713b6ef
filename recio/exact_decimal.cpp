#include "recio/exact_decimal.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "recio/big_uint.h"
#include "recio/extended.h"
#include "recio/wide_powers.h"

namespace recio {
namespace {

using u128 = unsigned __int128;

constexpr auto kPow10 = [] {
  std::array<u128, 39> t{};
  t[0] = 1;
  for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
  return t;
}();

constexpr auto kPow5U64 = [] {
  std::array<std::uint64_t, 18> t{};
  t[0] = 1;
  for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 5;
  return t;
}();

// floor(m * 2^e2 * 10^k), for results below 2^64 (m < 2^24).
std::uint64_t scaled_floor(std::uint32_t m, int e2, int k) {
  // The common ranges in 64 bits. With k <= 17, m * 5^k < 2^24 * 2^40; the
  // result m * 5^k * 2^(e2 + k) is below 2^64 by the precondition, so a left
  // shift loses nothing and a right shift is the floor.
  if (k >= 0 && k <= 17) {
    const std::uint64_t f = m * kPow5U64[static_cast<std::size_t>(k)];
    const int s = e2 + k;
    if (s >= 0) return f << s;
    return -s < 64 ? f >> -s : 0;
  }
  // A value below 2^63 divided by a power of ten that fits 64 bits.
  if (k < 0 && k >= -19 && e2 >= 0 && e2 <= 39) {
    return (static_cast<std::uint64_t>(m) << e2) / static_cast<std::uint64_t>(kPow10[static_cast<std::size_t>(-k)]);
  }
  if (k < 0) {
    // Large values: m * 2^e2 is an integer below 2^128.
    u128 n = static_cast<u128>(m) << e2;
    return static_cast<std::uint64_t>(n / kPow10[-k]);
  }
  // m * 5^k * 2^s, the product formed exactly in 192 bits.
  u128 f = kPow5[k];
  int s = e2 + k;
  u128 lo = static_cast<u128>(static_cast<std::uint64_t>(f)) * m;
  u128 hi = static_cast<u128>(static_cast<std::uint64_t>(f >> 64)) * m;
  std::uint64_t p0 = static_cast<std::uint64_t>(lo);
  u128 mid = (lo >> 64) + static_cast<std::uint64_t>(hi);
  std::uint64_t p1 = static_cast<std::uint64_t>(mid);
  std::uint64_t p2 = static_cast<std::uint64_t>((mid >> 64) + (hi >> 64));
  u128 low128 = (static_cast<u128>(p1) << 64) | p0;
  if (s >= 0) return static_cast<std::uint64_t>(low128 << s);
  int t = -s;
  if (t < 64) return static_cast<std::uint64_t>(low128 >> t);
  if (t < 128) return static_cast<std::uint64_t>(((static_cast<u128>(p2) << 64) | p1) >> (t - 64));
  return t < 192 ? p2 >> (t - 128) : 0;
}

// The rare decimal exponents beyond 10^27: a numerator of m < 2^64 times
// 10^38 shifted left by at most 64 bits, or a denominator 10^70 (both below
// 2^300): 20 limbs of 32 bits (640 bits) hold them with room to spare.
using BigUint = recio::BigUint<20>;

// m * 10^e10 rounded to a 64-bit significand, ties to even, by exact division.
[[gnu::noinline]] Extended round_to_extended(std::uint64_t m, std::int64_t e10) {
  BigUint num(m), den(1);
  for (std::int64_t i = 0; i < e10; ++i) num.mul_small(10);
  for (std::int64_t i = 0; i < -e10; ++i) den.mul_small(10);
  int b = num.bits() - den.bits() - 64;
  if (b >= 0) den.shl(b); else num.shl(-b);
  // Now 2^63 < num / den < 2^65: take the quotient bit by bit.
  BigUint step = den;
  step.shl(64);
  u128 q = 0;
  for (int i = 64; i >= 0; --i) {
    if (num.compare(step) >= 0) {
      num.subtract(step);
      q |= static_cast<u128>(1) << i;
    }
    step.shr1();
  }
  bool up;
  if (q >> 64) {
    bool half = q & 1;
    q >>= 1;
    ++b;
    up = half && (!num.zero() || (q & 1));
  } else {
    num.shl(1);
    int c = num.compare(den);
    up = c > 0 || (c == 0 && (q & 1));
  }
  if (up && ++q == (static_cast<u128>(1) << 64)) {
    q >>= 1;
    ++b;
  }
  return Extended::rounded(false, static_cast<std::uint64_t>(q), b);  // exact: q < 2^64
}

// m x 10^e10 rounded once to binary32, ties to even, subnormals included
// (out of line: the common values take the double route, whose callers then
// need no room for the big integers):
// the exact quotient N / D with N = m x 10^max(e10, 0), D = 10^max(-e10, 0)
// is taken to 27 bits and a remainder, then cut to the binary32 precision.
// m < 2^128 and -85 <= e10 <= 38 keep N below 2^256 and D below 2^283; the
// shift that brings the quotient to 27 bits keeps both below 2^440, well
// inside the 640 bits of BigUint.
[[gnu::noinline]] Status round_once(u128 m, std::int64_t e10, float& out) {
  BigUint num(static_cast<std::uint64_t>(m >> 64)), den(1);
  num.shl(64);
  num.add_small(static_cast<std::uint64_t>(m));
  for (std::int64_t i = 0; i < e10; ++i) num.mul_small(10);
  for (std::int64_t i = 0; i < -e10; ++i) den.mul_small(10);
  const int s = num.bits() - den.bits() - 26;  // N / D / 2^s lies in (2^25, 2^27)
  if (s >= 0) den.shl(s); else num.shl(-s);
  BigUint step = den;
  step.shl(27);
  std::uint64_t q = 0;
  for (int i = 27; i >= 0; --i) {
    if (num.compare(step) >= 0) {
      num.subtract(step);
      q |= std::uint64_t{1} << i;
    }
    step.shr1();
  }
  // q x 2^s <= value < (q + 1) x 2^s, and num is the remainder.
  const int lead = std::bit_width(q) - 1 + s;  // floor(log2 value)
  int t = lead - 23;                           // the exponent of the last binary32 bit
  if (t < -149) t = -149;                      // subnormal
  const int k = t - s;                         // bits of q below that bit (at least 2)
  std::uint64_t Q = k < 64 ? q >> k : 0;
  const bool half = k <= 64 && ((q >> (k - 1)) & 1);
  const bool sticky = !num.zero() || (k - 1 < 64 && (q & ((std::uint64_t{1} << (k - 1)) - 1)) != 0) || (k - 1 >= 64 && q != 0);
  if (half && (sticky || (Q & 1))) ++Q;
  if (Q == (std::uint64_t{1} << 24)) {
    Q >>= 1;
    ++t;
  }
  if (t > 104) return Condition::RealOutOfRange;  // beyond (2^24 - 1) x 2^104, the largest binary32 value
  out = std::ldexp(static_cast<float>(Q), t);
  return kOk;
}

// m x 10^e10 rounded to a 64-bit significand. Up to 10^27 both m and the
// power of ten are exact with 64-bit significands (10^k = 5^k x 2^k, and
// 5^27 < 2^63), so one rounded product or quotient gives the value; beyond,
// the exact division.
Extended extended_decimal(std::uint64_t m, std::int64_t e10) {
  if (e10 < -27 || e10 > 27) return round_to_extended(m, e10);
  const int k = static_cast<int>(e10 < 0 ? -e10 : e10);
  const Extended power = Extended::rounded(false, kPow5[static_cast<std::size_t>(k)], k);
  const Extended x = Extended::rounded(false, m, 0);
  return e10 < 0 ? x / power : x * power;
}

// m * 10^e10 in binary32 through a double quotient or product, when that is
// provably the value of the route through 64 bits. Rounding to nearest, the
// power of ten is exact (10^22 = 5^22 x 2^22, 5^22 < 2^53), m is exact up to
// 2^53 and within 2^-53 of itself beyond, and the quotient or product adds
// half a unit of d: d lies within 1.5 units of the exact value. When d lies
// two units or more from every binary32 midpoint, the exact value lies on
// d's side of each, and so does its 64-bit rounding, within 2^-11 units of
// it: all three round to the same binary32 value. False when the caller must
// take the route through 64 bits.
bool fast_double_route(std::uint64_t m, std::int64_t e10, float& out, bool rounds_to_nearest) {
  if (e10 < -22 || e10 > 22) return false;
  if (!rounds_to_nearest) return false;
  double d = static_cast<double>(m);
  d = e10 < 0 ? d / kExactPow10[-e10] : d * kExactPow10[e10];
  if (!(d >= static_cast<double>(FLT_MIN) && d < static_cast<double>(FLT_MAX) * (1.0 - 0x1p-30))) return false;
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  std::uint64_t low = bits & ((std::uint64_t{1} << 29) - 1);  // below the binary32 precision
  std::uint64_t mid = std::uint64_t{1} << 28;
  if (low + 1 >= mid && low <= mid + 1) return false;  // within one unit of a midpoint
  out = static_cast<float>(d);
  return true;
}

// m x 10^e10 where it is an integer times a power of two, 5^-e10 dividing m
// (a JCAMP-DX table's integers times a YFACTOR of 2^-k written out, say): the
// integer becomes binary32 with the one rounding of the conversion, and the
// power of two scales it exactly while the result stays normal. False when
// the caller must take the exact route.
bool dyadic_route(u128 m, std::int64_t e10, float& out, bool rounds_to_nearest) {
  // 5^k is odd, so it has an inverse modulo 2^128: m is a multiple of 5^k
  // exactly when m times the inverse (the quotient, if it is one) is at most
  // (2^128 - 1) / 5^k. A multiplication, where a division would be a call.
  struct Divisor {
    u128 inverse, most;
  };
  static constexpr auto kFives = [] {
    std::array<Divisor, 56> t{};  // 5^55 < 2^128
    u128 p = 1;
    for (std::size_t k = 0; k < t.size(); ++k, p *= 5) {
      u128 x = p;  // right in its lowest 3 bits; each Newton step doubles them
      for (int i = 0; i < 6; ++i) x *= 2 - p * x;
      t[k] = {x, ~u128{0} / p};
    }
    return t;
  }();
  static_assert(kFives[1].inverse * 5 == 1 && kFives[3].inverse * 125 == 1 && kFives[3].most == ~u128{0} / 125);
  if (e10 >= 0 || e10 < -55 || !rounds_to_nearest) return false;
  const std::int64_t k = -e10;
  const Divisor& d = kFives[static_cast<std::size_t>(k)];
  const u128 q = m * d.inverse;
  if (q > d.most || (q >> 64) != 0) return false;
  const float f = static_cast<float>(static_cast<std::uint64_t>(q));
  const float scale = std::bit_cast<float>(static_cast<std::uint32_t>(127 - k) << 23);  // 2^-k, normal for k <= 55
  const float r = f * scale;
  if (!(r >= FLT_MIN)) return false;  // subnormal: the scaling would round a second time
  out = r;
  return true;
}

}  // namespace

// Whether binary64 arithmetic rounds to nearest: only then are 1 + DBL_MIN
// and 1 - DBL_MIN both 1, every other mode moves one of them by a unit. The
// library's calls and the program set the mode (FpEnvironment); the fast
// routes check it where they rely on it, at the cost of two additions a
// value, or once for a table of them.
bool double_rounds_to_nearest() {
  volatile double tiny = DBL_MIN;  // read, so that the additions are made at run time
  const double t = tiny;
  return t + 1.0 == 1.0 - t;
}

Status decimal_to_float_once(bool negative, unsigned __int128 m, std::int64_t e10, float& out) {
  return decimal_to_float_once(negative, m, e10, out, double_rounds_to_nearest());
}

Status decimal_to_float_once(bool negative, unsigned __int128 m, std::int64_t e10, float& out, bool rounds_to_nearest) {
  float f = 0.0f;
  if (m != 0 && e10 >= -85) {
    if (e10 > 38) return Condition::RealOutOfRange;
    // The double route answers only far from every binary32 midpoint, where
    // any rounding of the exact value, once or through 64 bits, is the same;
    // the exact route answers the rest.
    const bool fits64 = (m >> 64) == 0;
    if (!(fits64 && fast_double_route(static_cast<std::uint64_t>(m), e10, f, rounds_to_nearest)) &&
        !dyadic_route(m, e10, f, rounds_to_nearest)) {
      if (Status e = round_once(m, e10, f)) return e;
    }
  }
  out = negative ? -f : f;
  return kOk;
}

LeadingDigits leading_digits(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  bits &= 0x7fffffffu;
  std::uint32_t m = bits & 0x7fffffu;
  int biased = static_cast<int>(bits >> 23);
  int e2 = -149;
  if (biased != 0) {
    m |= 0x800000u;
    e2 = biased - 150;
  }
  int log2 = std::bit_width(m) - 1 + e2;  // floor(log2 v)
  int p = floor_log10_pow2(log2) + 1;     // p or p - 1
  std::uint64_t q = scaled_floor(m, e2, 8 - p);
  if (q >= 100000000u) return {static_cast<std::uint32_t>(q / 10), p + 1};
  return {static_cast<std::uint32_t>(q), p};
}

Status decimal_to_float(bool negative, std::uint64_t m, std::int64_t e10, float& out) {
  float f = 0.0f;
  if (fast_double_route(m, e10, f, double_rounds_to_nearest())) {
    out = negative ? -f : f;
    return kOk;
  }
  if (m != 0 && e10 >= -70) {  // below 10^-70 no value reaches a binary32 value, even with 19 digits
    if (e10 > 38) return Condition::RealOutOfRange;
    const Extended x = extended_decimal(m, e10);
    if (x.beyond_binary32()) return Condition::RealOutOfRange;
    (void)x.store(f);  // a finite value within the range raises nothing
  }
  out = negative ? -f : f;
  return kOk;
}

}  // namespace recio
