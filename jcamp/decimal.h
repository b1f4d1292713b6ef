// A number as a JCAMP-DX file writes it: a signed integer mantissa and a
// decimal exponent, so that sums of differences and products with a factor
// stay exact until the one rounding to binary32.
#pragma once

#include <cstdint>
#include <string_view>

#include "recio/constant_fields.h"
#include "recio/status.h"

namespace jcamp {

struct Decimal {
  std::int64_t m = 0;  // the value is m x 10^e
  int e = 0;

  bool zero() const { return m == 0; }
};

// The mantissa keeps every digit while it fits 63 bits; later digits are
// dropped (with the exponent kept right), 19 digits at least survive.
inline bool append_digit(std::int64_t& m, int& e, int digit, bool after_point) {
  if (m <= (INT64_MAX - 9) / 10) {
    m = m * 10 + digit;
    if (after_point) --e;
    return true;
  }
  if (!after_point) ++e;
  return false;
}

// Whether the eight bytes at p are all digits, and their value: a data line's
// numbers are mostly runs of them, taken in one word instead of a digit at
// a time, the first byte lowest on every machine.
inline bool eight_digits(const char* p, std::uint64_t& value) {
  std::uint64_t w = recio::constant_fields::get_bytes<8>(p);
  // Each byte's top bit ends set where it is no digit: below '0' by the
  // borrow of w - 30h, from ':' to 7Fh by the carry of w + 46h, from 80h by both.
  if (((w + 0x4646464646464646u) | (w - 0x3030303030303030u)) & 0x8080808080808080u) return false;
  w -= 0x3030303030303030u;
  w = (w * 10 + (w >> 8)) & 0x00ff00ff00ff00ffu;          // pairs of digits
  w = (w * 100 + (w >> 16)) & 0x0000ffff0000ffffu;        // fours
  value = (w * 10000 + (w >> 32)) & 0xffffffffu;          // eight
  return true;
}

// a + b exactly, or false when the sum does not fit a 64-bit mantissa.
bool add(const Decimal& a, const Decimal& b, Decimal& sum);
// Whether a and b are the same number (1.50 and 1.5 are).
bool same_value(const Decimal& a, const Decimal& b);
// a x b rounded once to binary32: kOk, or a real out of range. The caller
// says whether binary64 arithmetic rounds to nearest, found once for a table.
recio::Status to_float(const Decimal& a, const Decimal& b, float& out, bool rounds_to_nearest);
// The mantissa of a written with the exponent `to` (to <= a.e), or false
// when it does not fit 64 bits.
bool rescale(const Decimal& a, int to, std::int64_t& m);

// A header value in AFFN: blanks, an optional sign, digits with an optional
// point, an optional exponent (E or e, an optional sign, digits), blanks.
// False for anything else (an empty value, "0. 4491087E+01", "100,1").
bool parse_decimal(std::string_view text, Decimal& out);

}  // namespace jcamp
