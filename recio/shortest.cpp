#include "recio/shortest.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <string_view>

#include "recio/digit_pairs.h"
#include "recio/exact_decimal.h"

namespace recio {
namespace {

using u128 = unsigned __int128;

constexpr auto kPow10 = [] {
  std::array<std::uint64_t, 20> t{};
  t[0] = 1;
  for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
  return t;
}();

// floor(log2(10^e)) for |e| <= 1233.
constexpr int floor_log2_pow10(int e) { return (e * 1741647) >> 19; }
// floor(log10(3/4 x 2^e)) for |e| <= 1500.
constexpr int floor_log10_three_quarters_pow2(int e) { return (e * 1262611 - 524031) >> 22; }

// The powers 10^e of the scales below, -31 <= e <= 45, each as its 64
// leading bits rounded up: g with (g - 1) x 2^r < 10^e <= g x 2^r,
// r = floor(log2(10^e)) - 63. 10^e is 5^e times a power of two, so g is
// that of 5^e: the leading bits of 5^e (below 2^105), or 2^(63 + b) / 5^-e
// rounded up for the negative e, b the bit width of 5^-e (below 2^73).
constexpr int kPow10Lowest = -31, kPow10Highest = 45;
constexpr auto kPow10Leading = [] {
  std::array<std::uint64_t, kPow10Highest - kPow10Lowest + 1> t{};
  for (int e = kPow10Lowest; e <= kPow10Highest; ++e) {
    u128 five = 1;
    for (int i = 0; i < (e < 0 ? -e : e); ++i) five *= 5;
    int width = 0;
    for (u128 f = five; f != 0; f >>= 1) ++width;
    std::uint64_t g = 0;
    if (e >= 0) {
      const int drop = width - 64;
      if (drop <= 0) {
        g = static_cast<std::uint64_t>(five << -drop);
      } else {
        g = static_cast<std::uint64_t>(five >> drop);
        if ((five & ((u128{1} << drop) - 1)) != 0) ++g;
      }
    } else {
      // Long division of 2^(63 + width) by 5^-e, a bit at a time; the
      // quotient lies in [2^63, 2^64).
      u128 rest = 0;
      for (int bit = 63 + width; bit >= 0; --bit) {
        rest = 2 * rest + (bit == 63 + width ? 1 : 0);
        g <<= 1;
        if (rest >= five) {
          rest -= five;
          g |= 1;
        }
      }
      if (rest != 0) ++g;
    }
    t[static_cast<std::size_t>(e - kPow10Lowest)] = g;
  }
  return t;
}();
static_assert(kPow10Leading[-kPow10Lowest] == std::uint64_t{1} << 63 && kPow10Leading[1 - kPow10Lowest] == 0xa000000000000000u);

// g x cp / 2^64 rounded to odd: its integer part, with the lowest bit set
// when the part below is not 0. g exceeds 10^e by less than a unit of its
// last bit, so g x cp exceeds the exact product by less than cp, below
// 2^32: the test y0 > 1 rather than y0 != 0 allows for that excess, and the
// result compares with the scaled interval ends as the exact value would
// (make exhaustive-shortest checks every pattern).
std::uint32_t round_to_odd(std::uint64_t g, std::uint32_t cp) {
  const u128 p = static_cast<u128>(g) * cp;
  const auto y1 = static_cast<std::uint32_t>(p >> 64), y0 = static_cast<std::uint32_t>(p >> 32);
  return y1 | (y0 > 1 ? 1u : 0u);
}

// The number of decimal digits of v (0 < v < 10^19): 1233 / 2^12 is close
// enough to log10(2) that the estimate from the bit width is the count or
// one more.
int digit_count(std::uint64_t v) {
  const int t = (std::bit_width(v) * 1233) >> 12;
  return t + 1 - (v < kPow10[static_cast<std::size_t>(t)] ? 1 : 0);
}

// Writes the last n decimal digits of v at out, two at a time; returns the
// position after them.
template <class Unsigned>
char* put_digits(char* out, Unsigned v, int n) {
  int i = n;
  for (; i >= 2; i -= 2, v /= 100) std::memcpy(out + i - 2, digit_pair(static_cast<unsigned>(v % 100)), 2);
  if (i == 1) out[0] = static_cast<char>('0' + v % 10);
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

// A decimal's digits without their trailing zeros.
ShortestDecimal without_trailing_zeros(std::uint64_t d, int exponent) {
  while (d % 10 == 0) {
    d /= 10;
    ++exponent;
  }
  return {static_cast<std::uint32_t>(d), exponent};
}

}  // namespace

ShortestDecimal shortest_decimal(float v) {
  const std::uint32_t mag = std::bit_cast<std::uint32_t>(v) & 0x7fffffffu;
  const std::uint32_t fraction = mag & 0x7fffffu;
  const int biased = static_cast<int>(mag >> 23);
  const std::uint32_t c = biased == 0 ? fraction : fraction | 0x800000u;
  const int q = biased == 0 ? -149 : biased - 150;  // v = c x 2^q
  // A whole number below 2^24 is its own shortest decimal.
  if (q <= 0 && q > -24 && (c & ((1u << -q) - 1)) == 0) return without_trailing_zeros(c >> -q, 0);

  // The interval that rounds to v, in quarters of its last unit: it reaches
  // halfway to each neighbour; below a power of two the lower neighbour is
  // half as far (not below the smallest normal, whose neighbour is a
  // subnormal). Its ends round to v too when v's significand is even: ties
  // go to the even one.
  const bool even = (c & 1) == 0;
  const bool lower_closer = fraction == 0 && biased > 1;
  const std::uint32_t low_end = 4 * c - 2 + (lower_closer ? 1 : 0), mid = 4 * c, high_end = 4 * c + 2;
  // The decimal scale 10^k is at most the interval's width, so that one
  // integer of it at least lies inside, and one of 10^(k + 1) at most.
  const int k = lower_closer ? floor_log10_three_quarters_pow2(q) : floor_log10_pow2(q);
  const int h = q + floor_log2_pow10(-k) + 1;
  const std::uint64_t g = kPow10Leading[static_cast<std::size_t>(-k - kPow10Lowest)];
  // The ends and v itself times 10^-k, rounded to odd, in quarters.
  const std::uint32_t vlow = round_to_odd(g, low_end << h), vmid = round_to_odd(g, mid << h),
                      vhigh = round_to_odd(g, high_end << h);
  const std::uint32_t lower = vlow + (even ? 0 : 1), upper = vhigh - (even ? 0 : 1);

  // One digit fewer: the one multiple of 10^(k + 1) inside, where there is one.
  const std::uint32_t s = vmid / 4;
  if (s >= 10) {
    const std::uint32_t sp = s / 10;
    const bool down_inside = lower <= 40 * sp, up_inside = 40 * sp + 40 <= upper;
    if (down_inside != up_inside) return without_trailing_zeros(sp + (up_inside ? 1 : 0), k + 1);
  }
  // Else s or s + 1 at the scale 10^k: the one inside, or the closer to v,
  // the even one on a tie.
  const bool down_inside = lower <= 4 * s, up_inside = 4 * s + 4 <= upper;
  if (down_inside != up_inside) return without_trailing_zeros(s + (up_inside ? 1 : 0), k);
  const bool round_up = vmid > 4 * s + 2 || (vmid == 4 * s + 2 && (s & 1) != 0);
  return without_trailing_zeros(s + (round_up ? 1 : 0), k);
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
    if (e >= 0) {  // e + 1 digits, the point, -k digits: the digits written one place on, the first e + 1 moved back
      put_digits(out + 1, s.digits, n);
      for (int i = 0; i <= e; ++i) out[i] = out[i + 1];
      out[e + 1] = '.';
      return out + n + 1;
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
  std::memcpy(out, digit_pair(static_cast<unsigned>(e < 0 ? -e : e)), 2);  // at most 45
  return out + 2;
}

void edit_shortest(RecordText& out, float v) {
  char text[kShortestMaxLength];
  out.append({text, static_cast<std::size_t>(edit_shortest(text, v) - text)});
}

std::string shortest_text(float v) {
  char text[kShortestMaxLength];
  return std::string(text, edit_shortest(text, v));
}

std::string shortest_text(double v) {
  // Two values a file at most: the standard library's shortest round trip,
  // exact on every machine, spells them as the binary32 editor does.
  char text[32];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr);
}

}  // namespace recio
