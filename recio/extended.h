// The arithmetic of the program's expressions on reals: each operation rounds
// its exact result to a 64-bit significand, to nearest with ties to even, and
// a value is rounded once more, to binary32, when it is stored. These are the
// rules of x87 extended precision, on which the program's results were first
// produced. Carried out here in integers, they give the same bits on every
// machine, whatever its long double is.
#pragma once

#include <cstdint>
#include <optional>

#include "recio/fp_policy.h"

namespace recio {

class Extended {
 public:
  constexpr Extended() = default;  // +0
  // The exact value. A signalling NaN is an invalid operation and becomes quiet.
  static Extended of(float v);
  static Extended of(std::int64_t v);
  // (-1)^negative x magnitude x 2^exponent, rounded to a 64-bit significand.
  static Extended rounded(bool negative, unsigned __int128 magnitude, int exponent);

  // Each rounded to a 64-bit significand. The exponent has no bound that a
  // value of the program reaches: no operation overflows or underflows.
  friend Extended operator-(const Extended& a, const Extended& b);
  friend Extended operator*(const Extended& a, const Extended& b);
  friend Extended operator/(const Extended& a, const Extended& b);

  // Whether the magnitude exceeds the largest binary32 value (a NaN's does not).
  bool beyond_binary32() const;
  // The value rounded to binary32 (to nearest, ties to even, subnormals
  // included), and the condition the expression raised: invalid before divide
  // by zero before overflow, the overflow of this rounding included.
  [[nodiscard]] std::optional<MathCondition> store(float& out) const;

 private:
  enum class Kind : std::uint8_t { Zero, Finite, Infinite, NaN };
  static Extended finite(bool negative, std::uint64_t magnitude, int exponent, std::uint8_t raised);
  static Extended special(Kind kind, bool negative, std::uint8_t raised);
  static Extended invalid(std::uint8_t raised);
  static Extended nan_of(const Extended& a, const Extended& b, std::uint8_t raised);
  static Extended sum(const Extended& a, const Extended& b, bool b_negative);

  Kind kind_ = Kind::Zero;
  bool negative_ = false;
  // Finite: the value is significand x 2^exponent with bit 63 of the
  // significand set. NaN: the significand of its x87 form (bit 63 set, bit 62
  // the quiet bit, then the binary32 payload).
  std::uint64_t significand_ = 0;
  int exponent_ = 0;
  std::uint8_t raised_ = 0;  // the conditions of the operations that gave the value
};

}  // namespace recio
