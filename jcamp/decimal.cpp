/*
 * Keeps decimal numbers exact as a 64-bit mantissa and a power of ten, and rounds only in the
 * final conversion to binary32. Sums and comparisons first bring both operands to the lower of the
 * two exponents through rescale. Where a mantissa does not fit at that exponent, the call returns
 * false.
 */
#include "jcamp/decimal.h"

#include "recio/exact_decimal.h"

namespace jcamp {

bool rescale(const Decimal& a, int to, std::int64_t& m) {
  m = a.m;
  if (m == 0) return true;
  for (int k = a.e - to; k > 0; --k)
    if (__builtin_mul_overflow(m, 10, &m)) return false;
  return true;
}

bool add(const Decimal& a, const Decimal& b, Decimal& sum) {
  const int e = a.e < b.e ? a.e : b.e;
  std::int64_t ma, mb;
  if (!rescale(a, e, ma) || !rescale(b, e, mb)) return false;
  sum.e = e;
  return !__builtin_add_overflow(ma, mb, &sum.m);
}

// An overflow in rescale proves the numbers unequal: the operand with the lower exponent keeps its
// mantissa, so the other cannot match it within 64 bits.
bool same_value(const Decimal& a, const Decimal& b) {
  const int e = a.e < b.e ? a.e : b.e;
  std::int64_t ma, mb;
  return rescale(a, e, ma) && rescale(b, e, mb) && ma == mb;
}

recio::Status to_float(const Decimal& a, const Decimal& b, float& out, bool rounds_to_nearest) {
  if (a.m == 0 || b.m == 0) {
    out = 0.0f;
    return recio::kOk;
  }
  // Subtracting from zero in unsigned arithmetic also holds for INT64_MIN, whose negation does not
  // fit the signed type.
  auto magnitude = [](std::int64_t v) { return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v); };
  const unsigned __int128 m = static_cast<unsigned __int128>(magnitude(a.m)) * magnitude(b.m);
  return recio::decimal_to_float_once((a.m < 0) != (b.m < 0), m, static_cast<std::int64_t>(a.e) + b.e, out, rounds_to_nearest);
}

bool parse_decimal(std::string_view s, Decimal& out) {
  std::size_t i = 0, n = s.size();
  auto blank = [&](std::size_t k) { return s[k] == ' ' || s[k] == '\t'; };
  auto digit = [&](std::size_t k) { return s[k] >= '0' && s[k] <= '9'; };
  while (i < n && blank(i)) ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  Decimal d;
  bool digits = false, point = false;
  for (; i < n; ++i) {
    if (digit(i)) {
      digits = true;
      append_digit(d.m, d.e, s[i] - '0', point);
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    bool exp_negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) exp_negative = s[i++] == '-';
    if (i == n || !digit(i)) return false;
    int x = 0;
    // Further digits are passed over once x has six, so it stays at most 999999 and cannot
    // overflow int.
    for (; i < n && digit(i); ++i)
      if (x < 100000) x = x * 10 + (s[i] - '0');
    d.e += exp_negative ? -x : x;
  }
  while (i < n && blank(i)) ++i;
  if (i != n) return false;
  if (negative) d.m = -d.m;
  out = d;
  return true;
}

}  // namespace jcamp
