#include "spectrum/exact_axis.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstring>

#include "recio/wide_powers.h"

namespace spectrum {
namespace {

using u128 = unsigned __int128;
using i128 = __int128;
using Big = ExactAxis::Big;

using recio::bit_width;
using recio::kPow5;
constexpr const auto& kPow10 = recio::kExactPow10;

// An end as (-1)^negative x m x 2^e2 x 10^e10, with no factor 2 (binary
// ends) or 10 (decimal ends) left in m, so that the common scale of the two
// ends is as coarse as their digits allow.
struct Parts {
  bool negative = false;
  bool finite = true;
  std::uint64_t m = 0;
  int e2 = 0, e10 = 0;
};

Parts parts_of(const AxisEnd& end) {
  Parts p;
  if (end.decimal) {
    const std::int64_t m = end.decimal->m;
    p.negative = m < 0;
    p.m = m < 0 ? 0 - static_cast<std::uint64_t>(m) : static_cast<std::uint64_t>(m);
    p.e10 = end.decimal->e;
    while (p.m != 0 && p.m % 10 == 0) {
      p.m /= 10;
      ++p.e10;
    }
    return p;
  }
  const double v = end.value;
  if (!std::isfinite(v)) {
    p.finite = false;
    return p;
  }
  if (v == 0.0) return p;
  int k = 0;
  const double f = std::frexp(std::fabs(v), &k);  // |v| = f x 2^k, f in [0.5, 1): exact
  p.negative = std::signbit(v);
  p.m = static_cast<std::uint64_t>(std::ldexp(f, 53));
  p.e2 = k - 53;
  const int zeros = std::countr_zero(p.m);
  p.m >>= zeros;
  p.e2 += zeros;
  return p;
}

// m x 2^s2 x 10^s10 with s2, s10 >= 0, in 63 bits when it fits.
bool small_scaled(std::uint64_t m, int s2, int s10, std::int64_t& out) {
  u128 v = m;
  for (int i = 0; i < s10; ++i) {
    v *= 10;
    if (v >> 62) return false;
  }
  if (s2 >= 62 || bit_width(v) + s2 > 62) return v == 0 ? (out = 0, true) : false;
  out = static_cast<std::int64_t>(v << s2);
  return true;
}

void multiply_by_power_of_five(Big& b, int k) {
  for (; k >= 13; k -= 13) b.mul_small(1220703125u);  // 5^13
  for (; k > 0; --k) b.mul_small(5);
}

Big big_scaled(std::uint64_t m, int s2, int s10) {
  Big b(m);
  multiply_by_power_of_five(b, s10);
  b.shl(s2 + s10);
  return b;
}

enum class Rest : std::uint8_t { Zero, BelowHalf, Half, AboveHalf };

// floor(num / den) below 2^64, and where the rest lies against half of den.
struct Quotient {
  std::uint64_t q = 0;
  Rest rest = Rest::Zero;
  bool over = false;  // the quotient is 2^64 or more: not computed
};

Rest rest_of(u128 r, u128 den) {
  if (r == 0) return Rest::Zero;
  const u128 other = den - r;
  return r < other ? Rest::BelowHalf : r == other ? Rest::Half : Rest::AboveHalf;
}

// floor(mag x 2^s2 x 10^s10 / D) in 128 bits; false when a value would not fit.
bool quotient_native(u128 mag, int s2, int s10, std::int64_t D, Quotient& out) {
  const int t2 = s2 + s10;  // the twos of 10^s10 join 2^s2
  u128 num = mag, den = static_cast<u128>(D);
  if (s10 > 0) {
    if (s10 >= 56 || bit_width(num) + bit_width(kPow5[static_cast<std::size_t>(s10)]) > 127) return false;
    num *= kPow5[static_cast<std::size_t>(s10)];
  } else if (s10 < 0) {
    if (-s10 >= 56 || bit_width(den) + bit_width(kPow5[static_cast<std::size_t>(-s10)]) > 127) return false;
    den *= kPow5[static_cast<std::size_t>(-s10)];
  }
  if (t2 > 0) {
    if (bit_width(num) + t2 > 127) return false;
    num <<= t2;
  } else if (t2 < 0) {
    if (bit_width(den) - t2 > 127) return false;
    den <<= -t2;
  }
  u128 q, r;
  if ((num >> 64) == 0 && (den >> 64) == 0) {
    const auto n64 = static_cast<std::uint64_t>(num), d64 = static_cast<std::uint64_t>(den);
    q = n64 / d64;
    r = n64 % d64;
  } else {
    q = num / den;
    r = num % den;
  }
  if (q >> 64) {
    out.over = true;
    return true;
  }
  out.q = static_cast<std::uint64_t>(q);
  out.rest = rest_of(r, den);
  return true;
}

Quotient quotient_big(Big num, int s2, int s10, std::int64_t D) {
  Big den(static_cast<std::uint64_t>(D));
  const int t2 = s2 + s10;
  multiply_by_power_of_five(s10 >= 0 ? num : den, s10 >= 0 ? s10 : -s10);
  if (t2 >= 0) num.shl(t2);
  else den.shl(-t2);
  Quotient out;
  const int k = num.bits() - den.bits();
  if (k >= 64) {
    out.over = true;
    return out;
  }
  if (k >= 0) {
    Big step = den;
    step.shl(k);
    for (int i = k; i >= 0; --i) {
      if (num.compare(step) >= 0) {
        num.subtract(step);
        out.q |= std::uint64_t{1} << i;
      }
      step.shr1();
    }
  }
  if (num.zero()) return out;
  num.shl(1);
  const int c = num.compare(den);
  out.rest = c < 0 ? Rest::BelowHalf : c == 0 ? Rest::Half : Rest::AboveHalf;
  return out;
}

}  // namespace

ExactAxis::ExactAxis(const EvenAxis& axis, std::int64_t n) : D_(n > 1 ? n - 1 : 1) {
  log2_D_ = std::log2(static_cast<double>(D_));
  const Parts f = parts_of(axis.first), l = parts_of(axis.last);
  finite_ = f.finite && l.finite;
  if (!finite_) return;
  first_negative_ = f.negative;
  last_negative_ = l.negative;
  // The common scale: the coarsest that both ends' digits allow (a zero end
  // has none of its own).
  a2_ = f.m == 0 ? l.e2 : l.m == 0 ? f.e2 : std::min(f.e2, l.e2);
  a10_ = f.m == 0 ? l.e10 : l.m == 0 ? f.e10 : std::min(f.e10, l.e10);
  const int f2 = f.m ? f.e2 - a2_ : 0, f10 = f.m ? f.e10 - a10_ : 0;
  const int l2 = l.m ? l.e2 - a2_ : 0, l10 = l.m ? l.e10 - a10_ : 0;
  small_ = small_scaled(f.m, f2, f10, first_) && small_scaled(l.m, l2, l10, last_);
  if (a2_ >= -1022 && a2_ <= 1023) scale2_ = std::bit_cast<double>(static_cast<std::uint64_t>(1023 + a2_) << 52);
  if (!small_) {
    big_first_ = big_scaled(f.m, f2, f10);
    big_last_ = big_scaled(l.m, l2, l10);
  }
}

ExactAxis::Numerator ExactAxis::numerator(std::int64_t I) const {
  const std::int64_t j = I - 1, rest = D_ - j;  // the weights of last and first, 0 to D
  Numerator a;
  if (small_) {
    const i128 v = static_cast<i128>(first_negative_ ? -first_ : first_) * rest +
                   static_cast<i128>(last_negative_ ? -last_ : last_) * j;
    a.negative = v < 0;
    a.mag = v < 0 ? 0 - static_cast<u128>(v) : static_cast<u128>(v);
    return a;
  }
  a.small = false;
  Big f = big_first_, l = big_last_;
  f.mul_u64(static_cast<std::uint64_t>(rest));
  l.mul_u64(static_cast<std::uint64_t>(j));
  if (first_negative_ == last_negative_) {
    f.add(l);
    a.big = std::make_unique<Big>(f);
    a.negative = first_negative_;
  } else if (f.compare(l) >= 0) {
    f.subtract(l);
    a.big = std::make_unique<Big>(f);
    a.negative = first_negative_;
  } else {
    l.subtract(f);
    a.big = std::make_unique<Big>(l);
    a.negative = last_negative_;
  }
  return a;
}

double ExactAxis::approximate_log2(const Numerator& a) const {
  // log2 x ~ e - 1 + (2f - 1) for x = f 2^e, f in [0.5, 1): within 0.09.
  int e = 0;
  const double f = a.small ? std::frexp(static_cast<double>(a.mag), &e) : (e = a.big->bits(), 0.75);
  return e - 1 + (2 * f - 1) + a2_ + a10_ * 3.321928094887362 - log2_D_;
}

namespace {

// The quotient of a numerator (as ExactAxis holds it) in 128 bits where they
// suffice, else in big integers.
template <class Numerator>
Quotient quotient(const Numerator& a, int s2, int s10, std::int64_t D) {
  Quotient q;
  if (a.small && quotient_native(a.mag, s2, s10, D, q)) return q;
  return quotient_big(a.small ? Big::of(a.mag) : *a.big, s2, s10, D);
}

// The binary32 value nearest the positive binary64 value of `bits` (a
// normal binary32 result, not at a midpoint): its sign, exponent and 23
// leading fraction bits re-biased, one more past the midpoint; a carry out
// of the fraction steps the exponent, as it should.
float binary32_of(std::uint64_t bits, bool negative) {
  const std::uint64_t low = bits & ((std::uint64_t{1} << 29) - 1), mid = std::uint64_t{1} << 28;
  const auto f = static_cast<std::uint32_t>((bits >> 29) - (std::uint64_t{1023 - 127} << 23) + (low > mid ? 1 : 0));
  return std::bit_cast<float>(f | static_cast<std::uint32_t>(negative) << 31);
}

}  // namespace

bool ExactAxis::fast_point(bool negative, unsigned __int128 mag, float& out) const {
  if (a10_ < -22 || a10_ > 22) return false;
  // Each operation below rounds once (the power of ten and D are exact,
  // the scaling by 2^a2 is exact inside the range checked after it): q
  // lies within three rounding errors of X(I), less than 8 units of its
  // last place in any rounding mode. Where no binary32 midpoint lies that
  // close, q's binary32 rounding is X(I)'s.
  double q = (mag >> 64) == 0 ? static_cast<double>(static_cast<std::uint64_t>(mag)) : static_cast<double>(mag);
  q /= static_cast<double>(D_);
  if (a2_ != 0) q = scale2_ != 0.0 ? q * scale2_ : std::ldexp(q, a2_);
  if (a10_ > 0) q *= kPow10[a10_];
  if (a10_ < 0) q /= kPow10[-a10_];
  if (!(q >= 0x1p-125 && q < 0x1p127)) return false;
  const auto bits = std::bit_cast<std::uint64_t>(q);
  const std::uint64_t low = bits & ((std::uint64_t{1} << 29) - 1), mid = std::uint64_t{1} << 28;
  if (!(low + 8 < mid || low > mid + 8)) return false;
  out = binary32_of(bits, negative);
  return true;
}

float ExactAxis::point(std::int64_t I) const {
  const Numerator a = numerator(I);
  if (a.zero()) return 0.0f;
  float f = 0.0f;
  if (a.small && fast_point(a.negative, a.mag, f)) return f;
  return exact_point(a);
}

bool ExactAxis::estimate(double& F, double& S) const {
  if (!small_ || scale2_ == 0.0 || a10_ < -22 || a10_ > 22) return false;
  const auto scaled = [this](double v) {
    v *= scale2_;
    return a10_ >= 0 ? v * kPow10[a10_] : v / kPow10[-a10_];
  };
  F = scaled(static_cast<double>(first_negative_ ? -first_ : first_));
  const i128 first = first_negative_ ? -first_ : first_, last = last_negative_ ? -last_ : last_;
  S = scaled(static_cast<double>(last - first) / static_cast<double>(D_));
  // A product below binary64's normal range would round more than once.
  const auto normal = [](double v) { return v == 0.0 || (std::fabs(v) >= 0x1p-1000 && std::fabs(v) < 0x1p1000); };
  return normal(F) && normal(S) && (F != 0.0 || first_ == 0) && (S != 0.0 || last == first);
}

void ExactAxis::points(std::span<float> out) const {
  // X(j + 1) = F + j S. F took two roundings, S three (2^a2 and the powers
  // of ten up to 10^22 are exact), q two more, each within 2^-53 of its
  // value: |q - X| <= 2^-50 (|F| + j |S|). Where both ends of four times
  // that bound round to one binary32 value, so does X; the points next to
  // a midpoint, or to zero, are computed exactly. The axis is straight, so
  // its ends bound every point, and no conversion below overflows.
  double F = 0.0, S = 0.0;
  const bool estimated = estimate(F, S) && std::fegetround() == FE_TONEAREST && out.size() <= INT32_MAX;
  const double e0 = 0x1p-48 * std::fabs(F), e1 = 0x1p-48 * std::fabs(S);
  const double end = static_cast<double>(out.size());
  if (!estimated || !(std::max(std::fabs(F), std::fabs(F + end * S)) + e0 + end * e1 < 0x1p126)) {
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = point(static_cast<std::int64_t>(k) + 1);
    return;
  }
  // A loop without branches, in vector registers (its count in 32 bits,
  // whose conversion has a vector form); the rare points it cannot decide
  // are done again exactly.
  // Point k's binary32 value, and where the bound leaves it in doubt, bits
  // that differ from zero.
  const auto estimated_point = [&](std::int32_t k, float& value) {
    const auto j = static_cast<double>(k);
    const double q = F + j * S, bound = e0 + j * e1;
    const auto lo = static_cast<float>(q - bound), hi = static_cast<float>(q + bound);
    value = lo;
    return std::bit_cast<std::uint32_t>(lo) ^ std::bit_cast<std::uint32_t>(hi);
  };
  std::uint32_t undecided = 0;
  float* const x = out.data();
  const auto n = static_cast<std::int32_t>(out.size());
  for (std::int32_t k = 0; k < n; ++k) undecided |= estimated_point(k, x[k]);
  if (undecided == 0) return;
  for (std::int32_t k = 0; k < n; ++k)
    if (float value; estimated_point(k, value) != 0) x[k] = point(std::int64_t{k} + 1);
}

float ExactAxis::exact_point(const Numerator& a) const {
  int L2 = static_cast<int>(std::floor(approximate_log2(a)));  // floor(log2 |X|), once corrected
  for (;;) {
    const int lsb = std::max(L2 - 23, -149);  // the exponent of the last binary32 bit
    const Quotient Q = quotient(a, a2_ + 1 - lsb, a10_, D_);  // 24 bits and a rounding bit
    if (Q.over) {
      L2 += 16;
      continue;
    }
    if (Q.q >= (std::uint64_t{1} << 25)) {
      L2 += std::bit_width(Q.q) - 25;
      continue;
    }
    if (Q.q < (std::uint64_t{1} << 24) && lsb > -149) {
      L2 -= Q.q == 0 ? 16 : 25 - std::bit_width(Q.q);
      continue;
    }
    std::uint64_t M = Q.q >> 1;
    const bool half = Q.q & 1, sticky = Q.rest != Rest::Zero;
    if (half && (sticky || (M & 1))) ++M;
    const float f = std::ldexp(static_cast<float>(M), lsb);  // M <= 2^24: exact
    return a.negative ? -f : f;
  }
}

recio::ExactReal ExactAxis::digits(std::int64_t I) const {
  const Numerator a = numerator(I);
  recio::ExactReal r;
  if (a.zero()) return r;
  // |X| = 0.D1D2... x 10^p: the guess of p corrected until the eight digits
  // are eight. A binary64 estimate of X guesses right but next to a power of
  // ten.
  int p = static_cast<int>(std::floor(approximate_log2(a) * 0.30102999566398120)) + 1;
  if (a.small && a2_ == 0 && a10_ >= -22 && a10_ <= 22) {
    double q = static_cast<double>(a.mag) / static_cast<double>(D_);
    q = a10_ >= 0 ? q * kPow10[a10_] : q / kPow10[-a10_];
    while (p < 23 && p > -22 && q >= (p >= 0 ? kPow10[p] : 1 / kPow10[-p])) ++p;
    while (p < 23 && p > -21 && q < (p - 1 >= 0 ? kPow10[p - 1] : 1 / kPow10[1 - p])) --p;
  }
  for (;;) {
    const Quotient Q = quotient(a, a2_, a10_ + 8 - p, D_);
    if (Q.over || Q.q >= 100000000u) {
      ++p;
    } else if (Q.q < 10000000u) {
      --p;
    } else {
      r.lead = {static_cast<std::uint32_t>(Q.q), p};
      r.negative = a.negative;
      r.zero = false;
      return r;
    }
  }
}

std::int64_t ExactAxis::scaled(std::int64_t I, int place) const {
  const Numerator a = numerator(I);
  if (a.zero()) return 0;
  const Quotient Q = quotient(a, a2_, a10_ - place, D_);
  const auto q = static_cast<std::int64_t>(Q.q);
  if (!a.negative) return q + (Q.rest >= Rest::Half ? 1 : 0);
  return -(q + (Q.rest > Rest::Half ? 1 : 0));
}

int ExactAxis::compare(std::int64_t I, std::int64_t c, int twos, int fives) const {
  return compare(numerator(I), c, twos, fives);
}

ExactAxis::Signs ExactAxis::compare(std::int64_t I, std::int64_t lo, std::int64_t hi, int twos, int fives) const {
  const Numerator a = numerator(I);
  return {compare(a, lo, twos, fives), compare(a, hi, twos, fives)};
}

int ExactAxis::compare(const Numerator& a, std::int64_t c, int twos, int fives) const {
  // The sign of A 2^(a2 + a10) 5^a10 - c D 2^twos 5^fives, both sides
  // brought to the smaller powers.
  const bool c_negative = c < 0;
  const std::uint64_t cm = c_negative ? 0 - static_cast<std::uint64_t>(c) : static_cast<std::uint64_t>(c);
  const int sa = a.zero() ? 0 : (a.negative ? -1 : 1), sc = cm == 0 ? 0 : (c_negative ? -1 : 1);
  if (sa != sc) return sa < sc ? -1 : 1;
  if (sa == 0) return 0;
  const int t = std::min(a2_ + a10_, twos), f5 = std::min(a10_, fives);
  if (a.small) {  // in 128 bits where both sides fit
    u128 left = a.mag, right = static_cast<u128>(cm) * static_cast<u128>(D_);
    const int l5 = a10_ - f5, r5 = fives - f5, l2 = a2_ + a10_ - t, r2 = twos - t;
    if (l5 < 56 && r5 < 56 && bit_width(left) + bit_width(kPow5[static_cast<std::size_t>(l5)]) + l2 <= 127 &&
        bit_width(right) + bit_width(kPow5[static_cast<std::size_t>(r5)]) + r2 <= 127) {
      left = (left * kPow5[static_cast<std::size_t>(l5)]) << l2;
      right = (right * kPow5[static_cast<std::size_t>(r5)]) << r2;
      const int m = left < right ? -1 : left > right ? 1 : 0;
      return sa > 0 ? m : -m;
    }
  }
  Big left = a.small ? Big::of(a.mag) : *a.big, right(cm);
  right.mul_u64(static_cast<std::uint64_t>(D_));
  multiply_by_power_of_five(left, a10_ - f5);
  left.shl(a2_ + a10_ - t);
  multiply_by_power_of_five(right, fives - f5);
  right.shl(twos - t);
  const int m = left.compare(right);
  return sa > 0 ? m : -m;
}

EvenAxis even_axis_of(const Spectrum& s) {
  if (s.even) return *s.even;
  EvenAxis a;
  if (s.axis == Axis::Even) {
    a.first.value = s.XFIRST;
    a.last.value = s.XLAST;
  } else {
    a.first.value = s.x(1);
    a.last.value = s.last_abscissa();
    a.source = EvenAxis::Source::Fitted;
  }
  return a;
}

}  // namespace spectrum
