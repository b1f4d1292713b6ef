#include "recio/shortest.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "recio/exact_decimal.h"

namespace recio {
namespace {

using u128 = unsigned __int128;

constexpr auto kPow5 = [] {
  std::array<u128, 48> t{};  // 5^47 < 2^110: the scale of the smallest values
  t[0] = 1;
  for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 5;
  return t;
}();

constexpr auto kPow10 = [] {
  std::array<std::uint64_t, 20> t{};
  t[0] = 1;
  for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
  return t;
}();

// floor(x * 2^e2 / 10^e10) exactly, and whether the quotient has no fraction,
// for x below 2^27 and a scale 2^e2 / 10^e10 in [10, 100): the result is
// below 2^34.
struct Scaled {
  std::uint64_t floor;
  bool exact;
};

Scaled scale(std::uint64_t x, int e2, int e10) {
  if (e10 >= 0) {
    // x * 2^(e2 - e10) / 5^e10, where 2^e2 >= 10^e10 makes the shift positive;
    // it grows with e2, to 73 at the largest e2 (102): the numerator stays below 2^100.
    const u128 num = static_cast<u128>(x) << (e2 - e10);
    const u128 den = kPow5[static_cast<std::size_t>(e10)];
    return {static_cast<std::uint64_t>(num / den), num % den == 0};
  }
  // x * 5^f * 2^(e2 + f) with f = -e10: a product and a shift.
  const int f = -e10, s = e2 + f;
  if (f <= 15 && s < 0) {  // the values of moderate size: x * 5^15 < 2^27 * 2^35 fits 64 bits
    const std::uint64_t product = x * static_cast<std::uint64_t>(kPow5[static_cast<std::size_t>(f)]);
    const int t = -s;  // below 64: the result has at least 30 bits
    return {product >> t, (product & ((std::uint64_t{1} << t) - 1)) == 0};
  }
  const u128 p = kPow5[static_cast<std::size_t>(f)];
  if (s >= 0) return {static_cast<std::uint64_t>((p * x) << s), true};  // small: 2^s * 5^f < 100
  const int t = -s;
  // x * 5^f = hi * 2^64 + lo, up to 137 bits.
  const u128 lo = static_cast<u128>(static_cast<std::uint64_t>(p)) * x;
  const u128 hi = static_cast<u128>(static_cast<std::uint64_t>(p >> 64)) * x;
  // With t < 64 the result below 2^34 keeps the product below 2^98.
  const u128 q = t >= 64 ? (hi + (lo >> 64)) >> (t - 64) : ((hi << 64) + lo) >> t;
  // 5^f is odd: the product's last t bits are zeros exactly when x's are.
  return {static_cast<std::uint64_t>(q), t <= std::countr_zero(x)};
}

// The number of decimal digits of v (0 < v < 10^19): 1233 / 2^12 is close
// enough to log10(2) that the estimate from the bit width is the count or
// one more.
int digit_count(std::uint64_t v) {
  const int t = (std::bit_width(v) * 1233) >> 12;
  return t + 1 - (v < kPow10[static_cast<std::size_t>(t)] ? 1 : 0);
}

// Writes the last n decimal digits of v at out; returns the position after them.
char* put_digits(char* out, std::uint64_t v, int n) {
  for (int i = n - 1; i >= 0; --i, v /= 10) out[i] = static_cast<char>('0' + v % 10);
  return out + n;
}

char* put_text(char* out, std::string_view s) {
  std::memcpy(out, s.data(), s.size());
  return out + s.size();
}

// The value of a binary32 magnitude that is a whole number below 2^64.
std::uint64_t whole_value(std::uint32_t mag) {
  const int biased = static_cast<int>(mag >> 23);
  const std::uint64_t m = (mag & 0x7fffffu) | (biased == 0 ? 0u : 0x800000u);
  const int e2 = biased == 0 ? -149 : biased - 150;
  return e2 >= 0 ? m << e2 : m >> -e2;
}

}  // namespace

ShortestDecimal shortest_decimal(float v) {
  const std::uint32_t mag = std::bit_cast<std::uint32_t>(v) & 0x7fffffffu;
  const std::uint32_t fraction = mag & 0x7fffffu;
  const int biased = static_cast<int>(mag >> 23);
  const std::uint64_t m = biased == 0 ? fraction : fraction | 0x800000u;
  // v = 4m x 2^e2: quarters of the last unit, so that the ends of the
  // interval that rounds to v are integers too. It reaches halfway to each
  // neighbour; below a power of two the lower neighbour is half as far
  // (not below the smallest normal, whose neighbour is a subnormal).
  const int e2 = (biased == 0 ? -149 : biased - 150) - 2;
  const std::uint64_t mid = 4 * m, up = mid + 2, down = mid - (fraction == 0 && biased > 1 ? 1 : 2);
  const bool even = (m & 1) == 0;  // the ends round to v too: ties go to the even significand

  // A decimal scale 10^e10 that keeps every digit that can matter: the
  // interval, at least 3 x 2^e2 wide, spans at least 30 of its units, so the
  // shortest decimals have at least one digit fewer (r >= 1 below).
  const int e10 = floor_log10_pow2(e2) - 1;
  const Scaled low = scale(down, e2, e10), value = scale(mid, e2, e10), high = scale(up, e2, e10);
  // The integers d at this scale that read back to v: below < d <= top.
  std::uint64_t below = low.floor - (low.exact && even ? 1 : 0);
  std::uint64_t top = high.floor - (high.exact && !even ? 1 : 0);
  // The most digits r that can go while an integer d x 10^r stays in the interval.
  int r = 0;
  while (top / 10 > below / 10) {
    top /= 10;
    below /= 10;
    ++r;
  }
  // v rounded to that many fewer digits, half to even, kept inside the interval.
  const std::uint64_t unit = kPow10[static_cast<std::size_t>(r)], half = unit / 2;
  std::uint64_t d = value.floor / unit;
  const std::uint64_t rest = value.floor % unit;
  if (rest > half || (rest == half && (!value.exact || (d & 1)))) ++d;
  d = std::clamp(d, below + 1, top);
  return {static_cast<std::uint32_t>(d), e10 + r};
}

char* edit_shortest(char* out, float v) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
  const std::uint32_t mag = bits & 0x7fffffffu;
  if (bits >> 31) *out++ = '-';  // negative zero and negative NaN too
  if (mag >= 0x7f800000u) return put_text(out, mag == 0x7f800000u ? "inf" : "nan");
  if (mag == 0) return put_text(out, "0");

  const ShortestDecimal s = shortest_decimal(v);
  const int n = digit_count(s.digits);
  const int k = s.exponent;  // of the last digit
  const int e = k + n - 1;   // of the first digit: the scientific exponent
  // The lengths of the two notations; the exponent has two digits for binary32.
  const int scientific = n + (n > 1) + 4;
  const int fixed = k >= 0 ? n + k : e >= 0 ? n + 1 : n + 1 - e;
  if (fixed <= scientific) {
    if (k >= 0) {
      // A whole number shows all its digits, as fixed notation prints the
      // exact value: 8589934592, not 8589935000 (both read back to the same value).
      const std::uint64_t whole = whole_value(mag);
      return put_digits(out, whole, digit_count(whole));
    }
    if (e >= 0) {  // e + 1 digits, the point, -k digits
      const std::uint64_t scale = kPow10[static_cast<std::size_t>(-k)];
      out = put_digits(out, s.digits / scale, e + 1);
      *out++ = '.';
      return put_digits(out, s.digits % scale, -k);
    }
    *out++ = '0';
    *out++ = '.';
    for (int i = 0; i < -e - 1; ++i) *out++ = '0';
    return put_digits(out, s.digits, n);
  }
  // The digits one place to the right, then the first moved before the point.
  put_digits(out + 1, s.digits, n);
  out[0] = out[1];
  if (n > 1) out[1] = '.';
  out += n > 1 ? n + 1 : 1;
  *out++ = 'e';
  *out++ = e < 0 ? '-' : '+';
  const int a = e < 0 ? -e : e;  // at most 45
  *out++ = static_cast<char>('0' + a / 10);
  *out++ = static_cast<char>('0' + a % 10);
  return out;
}

void edit_shortest(RecordText& out, float v) {
  char text[kShortestMaxLength];
  out.append({text, static_cast<std::size_t>(edit_shortest(text, v) - text)});
}

}  // namespace recio
