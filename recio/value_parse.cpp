#include "recio/value_parse.h"

#include <cstring>
#include <limits>
#include <string>

#include "recio/exact_decimal.h"

namespace recio {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// 99 is above the largest radix, 36, so the caller's one test, d >= radix, rejects both foreign
// characters and digits too large for the radix.
int digit_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return 99;
}

}  // namespace

// The sign comes before the radix: -16#1F is -31, while 16#-1F is invalid because a minus has no
// digit value. Text without digits gives 0.
Status parse_integer(std::string_view s, std::int32_t& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int radix = 10;
  std::size_t hash = s.find('#', i);
  if (hash != std::string_view::npos) {
    if (s.find('#', hash + 1) != std::string_view::npos) return Condition::SecondHash;
    int r = 0;
    for (std::size_t k = i; k < hash; ++k) {
      if (!is_digit(s[k])) return Condition::InvalidInteger;
      r = r * 10 + (s[k] - '0');
      // Leaving at the first value over 36 also keeps r from overflowing on a long run of digits.
      if (r > 36) return Condition::RadixRange;
    }
    radix = r == 0 ? 16 : r;
    if (radix < 2) return Condition::RadixRange;
    i = hash + 1;
  }
  std::int64_t v = 0;
  for (; i < s.size(); ++i) {
    int d = digit_value(s[i]);
    if (d >= radix) return Condition::InvalidInteger;
    v = v * radix + d;
    // Tested after each digit, so v * radix + d stays far inside 64 bits. The limit is on the
    // magnitude, before the sign is applied: -2147483648 overflows too.
    if (v > 2147483647) return Condition::IntegerOverflow;
  }
  out = static_cast<std::int32_t>(negative ? -v : v);
  return kOk;
}

namespace {

Status to_float(bool negative, std::uint64_t m, std::int64_t e10, float& out, Rounding rounding) {
  return rounding == Rounding::Once ? decimal_to_float_once(negative, m, e10, out) : decimal_to_float(negative, m, e10, out);
}

}  // namespace

Status parse_real(std::string_view s, float& out, int implied_decimals, int* place, Rounding rounding) {
  if (s.size() > 100) return Condition::InvalidReal;
  std::size_t i = 0, n = s.size();
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // The command line also reads what the tools beside it write for values
  // that are no number: nan, inf and infinity, in any case.
  if (rounding == Rounding::Once && i < n && !is_digit(s[i]) && s[i] != '.') {
    std::string word;
    // Setting the bit 0x20 turns ASCII capitals into small letters, so NaN and INF match as well.
    for (std::size_t k = i; k < n; ++k) word.push_back(static_cast<char>(s[k] | 0x20));
    float v;
    if (word == "nan") v = std::numeric_limits<float>::quiet_NaN();
    else if (word == "inf" || word == "infinity") v = std::numeric_limits<float>::infinity();
    else return Condition::InvalidReal;
    out = negative ? -v : v;
    if (place) *place = 0;
    return kOk;
  }
  // The mantissa: a run of digits, then optionally a point and another run.
  const std::size_t int_begin = i;
  while (i < n && is_digit(s[i])) ++i;
  const std::size_t int_end = i;
  std::size_t frac_begin = i, frac_end = i;
  bool point = false;
  if (i < n && s[i] == '.') {
    point = true;
    frac_begin = ++i;
    while (i < n && is_digit(s[i])) ++i;
    frac_end = i;
    // A second point is TwoDecimalPoints only when no digit was seen, as in "..". After a digit,
    // as in "1.2.", it is InvalidReal.
    if (i < n && s[i] == '.')
      return int_end > int_begin || frac_end > frac_begin ? Condition::InvalidReal : Condition::TwoDecimalPoints;
  }
  std::uint64_t m = 0;
  std::int64_t e10 = -static_cast<std::int64_t>(frac_end - frac_begin);
  // Eighteen digits stay below 10^18, so m cannot overflow and no digit is dropped: 3999.780 gives
  // m = 3999780 and e10 = -3.
  if ((int_end - int_begin) + (frac_end - frac_begin) <= 18) {
    for (std::size_t k = int_begin; k < int_end; ++k) m = m * 10 + static_cast<std::uint64_t>(s[k] - '0');
    for (std::size_t k = frac_begin; k < frac_end; ++k) m = m * 10 + static_cast<std::uint64_t>(s[k] - '0');
  } else {
    // At most 18 significant digits go into m; later ones only place the point.
    int significant = 0;
    e10 = 0;
    // Leading zeros use up none of the 18 places, but those after the point still lower e10. Once
    // the places are full, an integer digit raises e10 and a fraction digit changes nothing:
    // 12345678901234567890 gives m = 123456789012345678 and e10 = 2.
    auto digit = [&](char c, bool fraction) {
      if (significant < 18) {
        if (m != 0 || c != '0') {
          m = m * 10 + static_cast<std::uint64_t>(c - '0');
          ++significant;
        }
        if (fraction) --e10;
      } else if (!fraction) {
        ++e10;
      }
    };
    for (std::size_t k = int_begin; k < int_end; ++k) digit(s[k], false);
    for (std::size_t k = frac_begin; k < frac_end; ++k) digit(s[k], true);
  }
  if (i < n) {
    char c = s[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') ++i;
    else if (c != '+' && c != '-') return Condition::InvalidReal;
    bool exp_negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) exp_negative = s[i++] == '-';
    if (i == n) return Condition::InvalidReal;  // an exponent needs digits
    std::int64_t exp = 0;
    for (; i < n; ++i) {
      if (!is_digit(s[i])) return Condition::InvalidReal;
      // exp stops growing at seven digits, which rules out overflow, while the digits after that
      // are still checked.
      if (exp < 1000000) exp = exp * 10 + (s[i] - '0');
    }
    e10 += exp_negative ? -exp : exp;
  }
  // With two implied decimals 12345 becomes 123.45; a written point overrides them.
  if (!point && implied_decimals > 0) e10 -= implied_decimals;
  Status r = to_float(negative, m, e10, out, rounding);
  if (place && r.ok()) *place = static_cast<int>(e10 < -9999 ? -9999 : e10 > 9999 ? 9999 : e10);
  return r;
}

namespace {

// Further than plain_real ever reads from its start: a sign, 18 digits, a
// point, an exponent letter, its sign, four digits and the character after
// them make 27.
constexpr std::ptrdiff_t kPlainRealReach = 32;

// parse_plain_real over text that can be read kPlainRealReach characters on.
const char* plain_real(const char* p, float& out, int* place, Rounding rounding) {
  const char* q = p;
  auto digit = [&] { return is_digit(*q); };
  bool negative = false;
  if (*q == '+' || *q == '-') negative = *q++ == '-';
  std::uint64_t m = 0;
  // The digits stop after 19 at the most, which is already too many.
  auto run = [&](int room) {
    const char* const start = q;
    for (unsigned d; q < start + room && (d = static_cast<unsigned char>(*q) - unsigned{'0'}) <= 9; ++q) m = m * 10 + d;
    return static_cast<int>(q - start);
  };
  int digits = run(19), decimals = 0;
  if (*q == '.' && digits <= 18) {
    ++q;
    decimals = run(19 - digits);
    digits += decimals;
  }
  if (digits == 0 || digits > 18) return nullptr;
  std::int64_t e10 = -decimals;
  if (*q == 'E' || *q == 'e' || *q == 'D' || *q == 'd') {
    ++q;
    bool exp_negative = false;
    if (*q == '+' || *q == '-') exp_negative = *q++ == '-';
    int exp = 0, n = 0;
    for (; digit() && n < 4; ++q, ++n) exp = exp * 10 + (*q - '0');
    if (n == 0 || digit()) return nullptr;
    e10 += exp_negative ? -exp : exp;
  }
  if (!to_float(negative, m, e10, out, rounding).ok()) return nullptr;
  if (place) *place = static_cast<int>(e10);
  return q;
}

}  // namespace

// Text that ends within reach is read from a copy whose zeros end it, so
// that the common case takes no check of the end at each character.
const char* parse_plain_real(const char* p, const char* end, float& out, int* place, Rounding rounding) {
  if (end - p >= kPlainRealReach) return plain_real(p, out, place, rounding);
  char copy[kPlainRealReach] = {};
  if (end > p) std::memcpy(copy, p, static_cast<std::size_t>(end - p));
  const char* q = plain_real(copy, out, place, rounding);
  return q ? p + (q - copy) : nullptr;
}

}  // namespace recio
