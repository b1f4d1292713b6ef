#include "recio/extended.h"

#include <bit>

#include "recio/wide_powers.h"

namespace recio {
namespace {

using u128 = unsigned __int128;

constexpr std::uint8_t kInvalid = 1, kDivideByZero = 2, kOverflow = 4;
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuiet = std::uint64_t{1} << 62;
constexpr int kNanShift = 40;  // from a binary32 payload to its place in the x87 significand

// The first of the conditions, in the order the math report takes them.
std::optional<MathCondition> first_condition(std::uint8_t raised) {
  if (raised & kInvalid) return MathCondition::Invalid;
  if (raised & kDivideByZero) return MathCondition::DivideByZero;
  if (raised & kOverflow) return MathCondition::Overflow;
  return std::nullopt;
}

}  // namespace

Extended Extended::special(Kind kind, bool negative, std::uint8_t raised) {
  Extended x;
  x.kind_ = kind;
  x.negative_ = negative;
  x.raised_ = raised;
  return x;
}

// The quiet NaN an invalid operation gives (x87's "real indefinite"). The run
// ends with the math report before such a value is used.
Extended Extended::invalid(std::uint8_t raised) {
  Extended x = special(Kind::NaN, true, raised | kInvalid);
  x.significand_ = kTop | kQuiet;
  return x;
}

// Of two operands at least one of which is a NaN, the NaN that x87 returns:
// the one with the larger significand, of two equal ones the positive.
Extended Extended::nan_of(const Extended& a, const Extended& b, std::uint8_t raised) {
  Extended x = a;
  if (a.kind_ != Kind::NaN) x = b;
  else if (b.kind_ == Kind::NaN)
    if (b.significand_ > a.significand_ || (b.significand_ == a.significand_ && !b.negative_)) x = b;
  x.raised_ = raised;
  return x;
}

Extended Extended::finite(bool negative, std::uint64_t magnitude, int exponent, std::uint8_t raised) {
  if (magnitude == 0) return special(Kind::Zero, negative, raised);
  const int shift = std::countl_zero(magnitude);
  Extended x = special(Kind::Finite, negative, raised);
  x.significand_ = magnitude << shift;
  x.exponent_ = exponent - shift;
  return x;
}

Extended Extended::of(float v) {
  const auto bits = std::bit_cast<std::uint32_t>(v);
  const bool negative = bits >> 31;
  const std::uint32_t fraction = bits & 0x7fffffu;
  const std::uint32_t biased = (bits >> 23) & 0xffu;
  if (biased == 0xffu) {
    if (fraction == 0) return special(Kind::Infinite, negative, 0);
    const bool signalling = (fraction & 0x400000u) == 0;
    Extended x = special(Kind::NaN, negative, signalling ? kInvalid : 0);
    x.significand_ = kTop | kQuiet | (std::uint64_t{fraction} << kNanShift);
    return x;
  }
  if (biased == 0) return finite(negative, fraction, -149, 0);  // zero or subnormal
  return finite(negative, fraction | 0x800000u, static_cast<int>(biased) - 150, 0);
}

Extended Extended::of(std::int64_t v) {
  const std::uint64_t magnitude = v < 0 ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
  return finite(v < 0, magnitude, 0, 0);
}

Extended Extended::rounded(bool negative, u128 magnitude, int exponent) {
  const int width = bit_width(magnitude);
  if (width <= 64) return finite(negative, static_cast<std::uint64_t>(magnitude), exponent, 0);
  const int k = width - 64;  // the bits below the significand
  auto q = static_cast<std::uint64_t>(magnitude >> k);
  const bool half = (magnitude >> (k - 1)) & 1;
  const bool sticky = (magnitude & ((u128{1} << (k - 1)) - 1)) != 0;
  exponent += k;
  if (half && (sticky || (q & 1)) && ++q == 0) {
    q = kTop;
    ++exponent;
  }
  return finite(negative, q, exponent, 0);
}

// a + b with b's sign taken as b_negative, rounded once.
Extended Extended::sum(const Extended& a, const Extended& b, bool b_negative) {
  const std::uint8_t raised = a.raised_ | b.raised_;
  if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) return nan_of(a, b, raised);
  if (a.kind_ == Kind::Infinite) {
    if (b.kind_ == Kind::Infinite && a.negative_ != b_negative) return invalid(raised);
    return special(Kind::Infinite, a.negative_, raised);
  }
  if (b.kind_ == Kind::Infinite) return special(Kind::Infinite, b_negative, raised);
  if (b.kind_ == Kind::Zero) {
    // Two zeros of opposite signs add to +0 when rounding to nearest.
    if (a.kind_ == Kind::Zero) return special(Kind::Zero, a.negative_ && b_negative, raised);
    Extended x = a;
    x.raised_ = raised;
    return x;
  }
  if (a.kind_ == Kind::Zero) {
    Extended x = b;
    x.negative_ = b_negative;
    x.raised_ = raised;
    return x;
  }
  // Both finite: x the larger magnitude. Its significand goes to bits 63-126
  // of 128; y's is shifted d places below it, and the bits that fall off the
  // end are kept as one sticky bit at bit 0. The exact sum and the sum with
  // the sticky bit lie strictly between the same two even integers, and the
  // rounding to 64 bits looks at bit 61 and up, so both round alike.
  const bool a_larger =
      a.exponent_ > b.exponent_ || (a.exponent_ == b.exponent_ && a.significand_ >= b.significand_);
  const Extended& x = a_larger ? a : b;
  const Extended& y = a_larger ? b : a;
  const bool x_negative = a_larger ? a.negative_ : b_negative;
  const bool y_negative = a_larger ? b_negative : a.negative_;
  const u128 X = static_cast<u128>(x.significand_) << 63;
  const u128 Y = static_cast<u128>(y.significand_) << 63;
  const std::int64_t d = static_cast<std::int64_t>(x.exponent_) - y.exponent_;
  u128 Yd = Y != 0;
  if (d < 128) Yd = (Y >> d) | ((Y & ((u128{1} << d) - 1)) != 0);
  const u128 S = x_negative == y_negative ? X + Yd : X - Yd;
  if (S == 0) return special(Kind::Zero, false, raised);  // x - x is +0 when rounding to nearest
  Extended r = rounded(x_negative, S, x.exponent_ - 63);
  r.raised_ = raised;
  return r;
}

Extended operator-(const Extended& a, const Extended& b) { return Extended::sum(a, b, !b.negative_); }

Extended operator*(const Extended& a, const Extended& b) {
  using Kind = Extended::Kind;
  const std::uint8_t raised = a.raised_ | b.raised_;
  const bool negative = a.negative_ != b.negative_;
  if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) return Extended::nan_of(a, b, raised);
  if (a.kind_ == Kind::Infinite || b.kind_ == Kind::Infinite) {
    if (a.kind_ == Kind::Zero || b.kind_ == Kind::Zero) return Extended::invalid(raised);
    return Extended::special(Kind::Infinite, negative, raised);
  }
  if (a.kind_ == Kind::Zero || b.kind_ == Kind::Zero) return Extended::special(Kind::Zero, negative, raised);
  Extended r = Extended::rounded(negative, static_cast<u128>(a.significand_) * b.significand_, a.exponent_ + b.exponent_);
  r.raised_ = raised;
  return r;
}

Extended operator/(const Extended& a, const Extended& b) {
  using Kind = Extended::Kind;
  const std::uint8_t raised = a.raised_ | b.raised_;
  const bool negative = a.negative_ != b.negative_;
  if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) return Extended::nan_of(a, b, raised);
  if (a.kind_ == Kind::Infinite) {
    if (b.kind_ == Kind::Infinite) return Extended::invalid(raised);
    return Extended::special(Kind::Infinite, negative, raised);
  }
  if (b.kind_ == Kind::Infinite) return Extended::special(Kind::Zero, negative, raised);
  if (b.kind_ == Kind::Zero) {
    if (a.kind_ == Kind::Zero) return Extended::invalid(raised);
    return Extended::special(Kind::Infinite, negative, raised | kDivideByZero);
  }
  if (a.kind_ == Kind::Zero) return Extended::special(Kind::Zero, negative, raised);
  // 128 bits of the quotient in two steps of 64, the first in [2^63, 2^64):
  // with the remainder as a sticky bit, enough to round it to 64 bits.
  const std::uint64_t n = a.significand_, d = b.significand_;
  const int shift = n >= d ? 63 : 64;
  const u128 high = (static_cast<u128>(n) << shift) / d;
  const u128 rest = (static_cast<u128>(n) << shift) % d;
  const u128 low = (rest << 64) / d;
  const bool inexact = (rest << 64) % d != 0;
  Extended r = Extended::rounded(negative, (high << 64) | low | inexact, a.exponent_ - b.exponent_ - shift - 64);
  r.raised_ = raised;
  return r;
}

bool Extended::beyond_binary32() const {
  if (kind_ == Kind::Infinite) return true;
  if (kind_ != Kind::Finite) return false;
  const int top = exponent_ + 63;  // floor(log2 |value|)
  return top > 127 || (top == 127 && significand_ > (std::uint64_t{0xffffff} << 40));
}

std::optional<MathCondition> Extended::store(float& out) const {
  std::uint8_t raised = raised_;
  std::uint32_t bits = negative_ ? 0x80000000u : 0;
  if (kind_ == Kind::Infinite) bits |= 0x7f800000u;
  if (kind_ == Kind::NaN) bits |= 0x7f800000u | static_cast<std::uint32_t>((significand_ >> kNanShift) & 0x7fffffu);
  if (kind_ == Kind::Finite) {
    int t = exponent_ + 63 - 23;  // the exponent of the last bit a binary32 value keeps
    if (t < -149) t = -149;       // subnormal
    const int k = t - exponent_;  // the significand's bits below it, at least 40
    std::uint32_t Q = 0;
    if (k <= 64) {  // otherwise the value lies below half of 2^t
      Q = k < 64 ? static_cast<std::uint32_t>(significand_ >> k) : 0;
      const bool half = (significand_ >> (k - 1)) & 1;
      const bool sticky = (significand_ & ((std::uint64_t{1} << (k - 1)) - 1)) != 0;
      if (half && (sticky || (Q & 1))) ++Q;
    }
    if (Q == (1u << 24)) {
      Q >>= 1;
      ++t;
    }
    if (t > 104) {  // 2^128 or more
      raised |= kOverflow;
      bits |= 0x7f800000u;
    } else if (Q < (1u << 23)) {
      bits |= Q;  // subnormal or zero, t = -149
    } else {
      bits |= (static_cast<std::uint32_t>(t + 150) << 23) | (Q & 0x7fffffu);
    }
  }
  out = std::bit_cast<float>(bits);
  return first_condition(raised);
}

}  // namespace recio
