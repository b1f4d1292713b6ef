#include "jcamp/ordinate_scale.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace jcamp {
namespace {

struct Bits {
  int lowest;   // the binary place of the lowest set bit
  int highest;  // the binary place of the leading bit
};

Bits bits_of(float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  std::uint32_t m = u & 0x7fffffu;
  const int biased = static_cast<int>((u >> 23) & 0xffu);
  int e2 = -149;
  if (biased != 0) {
    m |= 0x800000u;
    e2 = biased - 150;
  }
  return {e2 + std::countr_zero(m), e2 + static_cast<int>(std::bit_width(m)) - 1};
}

// The digits of base^k (base 2 or 5) in limbs of nine decimal digits, the
// lowest first.
std::vector<std::uint32_t> big_power(std::uint32_t base, int k) {
  std::vector<std::uint32_t> limbs{1};
  for (int i = 0; i < k; ++i) {
    std::uint64_t carry = 0;
    for (std::uint32_t& l : limbs) {
      const std::uint64_t v = static_cast<std::uint64_t>(l) * base + carry;
      l = static_cast<std::uint32_t>(v % 1000000000u);
      carry = v / 1000000000u;
    }
    if (carry) limbs.push_back(static_cast<std::uint32_t>(carry));
  }
  return limbs;
}

int digits_of(std::uint64_t v) {
  int n = 1;
  while (v >= 10) v /= 10, ++n;
  return n;
}

// base^k as a decimal of at most 18 digits (exact when it has no more).
Decimal rounded_power(std::uint32_t base, int k) {
  const std::vector<std::uint32_t> limbs = big_power(base, k);
  const std::size_t n = limbs.size();
  // The top three limbs (up to 27 digits) and what lies below them.
  unsigned __int128 top = 0;
  int below = 0;  // decimal digits below `top`
  bool rest = false;
  for (std::size_t i = n; i-- > 0;) {
    if (n - i <= 3) {
      top = top * 1000000000u + limbs[i];
    } else {
      below += 9;
      rest |= limbs[i] != 0;
    }
  }
  int top_digits = 0;
  for (unsigned __int128 t = top; t != 0; t /= 10) ++top_digits;
  int drop = top_digits > 18 ? top_digits - 18 : 0;
  unsigned __int128 scale = 1;
  for (int i = 0; i < drop; ++i) scale *= 10;
  unsigned __int128 m = top / scale;
  const unsigned __int128 r = top % scale;
  if (drop > 0 && (r * 2 > scale || (r * 2 == scale && rest) || (r * 2 == scale && !rest && (m & 1)))) ++m;
  Decimal d{static_cast<std::int64_t>(m), below + drop};
  if (digits_of(static_cast<std::uint64_t>(d.m)) > 18) {  // 999..9 rounded up
    d.m /= 10;
    ++d.e;
  }
  return d;
}

}  // namespace

Decimal power_of_two(int k) {
  if (k >= 0 && k <= 62) return {std::int64_t{1} << k, 0};
  if (k < 0 && k >= -27) {
    std::int64_t five = 1;
    for (int i = 0; i < -k; ++i) five *= 5;
    return {five, k};  // 5^-k x 10^k
  }
  if (k > 0) return rounded_power(2, k);
  Decimal d = rounded_power(5, -k);
  d.e += k;
  return d;
}

OrdinateScale choose_scale(const spectrum::Spectrum& s) {
  OrdinateScale sc;
  int lowest = 1000, highest = -1000;
  for (std::int32_t I = 1; I <= s.NPTS; ++I) {
    const float y = s.y(I);
    if (y == 0.0f) continue;
    const Bits b = bits_of(y);
    lowest = std::min(lowest, b.lowest);
    highest = std::max(highest, b.highest);
  }
  sc.integers.resize(static_cast<std::size_t>(s.NPTS));
  if (highest < lowest) {  // every ordinate zero
    sc.fits = sc.exact = true;
    return sc;
  }
  sc.exact = highest - lowest <= 52;
  sc.power = sc.exact ? lowest : highest - 52;
  sc.fits = true;
  for (std::int32_t I = 1; I <= s.NPTS; ++I) {
    // Scaling by a power of two is exact in binary64, and so is the
    // rounding of a value below 2^53 to an integer.
    const double scaled = std::ldexp(static_cast<double>(s.y(I)), -sc.power);
    const auto n = static_cast<std::int64_t>(std::nearbyint(scaled));
    if (!sc.exact && scaled != 0.0 && (n < 0 ? -n : n) < 1000000) sc.fits = false;
    sc.integers[static_cast<std::size_t>(I - 1)] = n;
  }
  return sc;
}

}  // namespace jcamp
