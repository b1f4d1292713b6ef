// Fw.d and Ew.d of a layout known when the program is compiled: the width
// and the decimals are template parameters, so that the rounding position,
// the field's end and every copy have sizes the compiler knows. They show
// exactly what edit_fixed and edit_exponent show for every binary32 value
// (`make exhaustive-layouts` compares the two on all of them); what their
// short arithmetic does not cover goes to those editors themselves: a NaN or
// an infinity, an F value with more than seven significant digits before its
// last decimal, and a field too narrow for the short form.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "recio/exact_decimal.h"
#include "recio/field_edit.h"
#include "recio/record_text.h"

namespace recio {
namespace constant_fields {

constexpr std::uint64_t pow10(int n) { return n == 0 ? 1 : 10 * pow10(n - 1); }

inline constexpr std::uint64_t kZeros = 0x3030303030303030ull;  // '0' in every byte

// The eight decimal digits of v (below 10^8) as the values 0 to 9 in the
// bytes of a word, the first digit in the lowest byte. Each step splits every
// lane of the word in two with a multiplication by a reciprocal that is exact
// over the lane's range: four digits into two pairs (x / 100 is
// x * 10486 >> 20 for x < 10^4), a pair into two digits (x * 103 >> 10 for
// x < 100); no product reaches the next lane.
constexpr std::uint64_t digit_bytes(std::uint32_t v) {
  const std::uint64_t fours = (v / 10000) | (std::uint64_t{v % 10000} << 32);
  const std::uint64_t hundreds = ((fours * 10486) >> 20) & 0x0000007F0000007Full;
  const std::uint64_t pairs = hundreds | ((fours - hundreds * 100) << 16);
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Full;
  return tens | ((pairs - tens * 10) << 8);
}
static_assert(digit_bytes(12345678) == 0x0807060504030201ull && digit_bytes(99999999) == 0x0909090909090909ull &&
              digit_bytes(0) == 0 && digit_bytes(10000000) == 0x01);

// The first N bytes of a word (lowest first) as characters at out: the
// same characters on any byte order, one store where it is little-endian.
template <int N>
inline void put_bytes(char* out, std::uint64_t w) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &w, N);
  } else {
    for (int i = 0; i < N; ++i) out[i] = static_cast<char>(w >> (8 * i));
  }
}

// The N characters at in as the first N bytes of a word (lowest first), the
// mirror of put_bytes: one load where it is little-endian.
template <int N>
inline std::uint64_t get_bytes(const char* in) {
  std::uint64_t w = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&w, in, N);
  } else {
    for (int i = 0; i < N; ++i) w |= std::uint64_t{static_cast<unsigned char>(in[i])} << (8 * i);
  }
  return w;
}

}  // namespace constant_fields

namespace constant_fields {

// The last nine characters of Fw.d (W >= 9, D <= 7) of a shown value of q
// units of 10^-D (q <= 10^7), the blanks in front of them; false where the
// field cannot hold it in this form (a sign with no blank left for it).
template <int W, int D>
[[gnu::always_inline]] inline bool fixed_from_units(char* out, std::uint64_t q, bool negative) {
  const std::uint64_t digits = digit_bytes(static_cast<std::uint32_t>(q));
  // The zeros in front of the first digit before the point are blanks (at
  // most seven: D == 0 keeps a lone zero).
  const int lead = std::countr_zero(digits | (std::uint64_t{1} << 63)) / 8;
  const int blanks = std::min(lead, 8 - D - (D == 0 ? 1 : 0));
  if (negative && blanks == 0 && W == 9) return false;  // asterisks
  const std::uint64_t text = (digits + kZeros) - (0x1010101010101010ull & ((std::uint64_t{1} << (8 * blanks)) - 1));
  // The last nine characters: the digits before the point, the point, the decimals.
  char* const tail = out + (W - 9);
  put_blanks(out, W - 9);
  if constexpr (D == 0) {
    put_bytes<8>(tail, text);
    tail[8] = '.';
  } else {
    constexpr int before = 8 - D;
    const std::uint64_t front = text & ((std::uint64_t{1} << (8 * before)) - 1);
    put_bytes<8>(tail, front | (std::uint64_t{'.'} << (8 * before)) | ((text >> (8 * before)) << (8 * before + 8)));
    tail[8] = static_cast<char>(text >> 56);
  }
  if (negative) tail[blanks - 1] = '-';
  return true;
}

}  // namespace constant_fields

// Fw.d into the W characters at out.
template <int W, int D>
void edit_fixed(char* out, float v) {
  using namespace constant_fields;
  // The short form keeps the eight digits of a value below 10^(8-D) in the
  // last nine characters of the field, the point among them.
  if constexpr (W < 9 || D > 7) {
    return edit_fixed(std::span<char>(out, W), D, v);
  } else {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
    const std::uint32_t mag = bits & 0x7fffffffu;
    const std::uint32_t biased = mag >> 23;
    if (mag >= 0x7f800000u || biased > 150) return edit_fixed(std::span<char>(out, W), D, v);
    // |v| = m x 2^-s; the shown value is |v| x 10^D rounded half up, exactly
    // (m x 10^D < 2^48), as long as it has at most seven digits before the
    // last decimal: when it comes to 10^7 or less (10^7 itself shows alike
    // rounded at either place).
    const std::uint64_t m = biased == 0 ? mag : (mag & 0x7fffffu) | 0x800000u;
    const int s = std::min(biased == 0 ? 149 : 150 - static_cast<int>(biased), 63);
    const std::uint64_t q = (m * pow10(D) + ((std::uint64_t{1} << s) >> 1)) >> s;
    if (q > 10000000u) return edit_fixed(std::span<char>(out, W), D, v);
    if (!fixed_from_units<W, D>(out, q, (bits >> 31) != 0 && q != 0)) edit_fixed(std::span<char>(out, W), D, v);
  }
}

// Fw.d of an exact value into the W characters at out: its eight leading
// digits rounded half up at the D-th decimal, as edit_fixed rounds them.
template <int W, int D>
void edit_fixed(char* out, const ExactReal& v) {
  using namespace constant_fields;
  if constexpr (W < 9 || D > 7) {
    return edit_fixed(std::span<char>(out, W), D, v);
  } else {
    std::uint64_t q = 0;
    if (!v.zero) {
      const int drop = 8 - (v.lead.p + D);  // digits after the D-th decimal
      if (drop <= 0) return edit_fixed(std::span<char>(out, W), D, v);
      // A division by a constant for each count of digits dropped.
      const std::uint64_t d = v.lead.digits;
      switch (drop) {
        case 1: q = (d + 5) / 10; break;
        case 2: q = (d + 50) / 100; break;
        case 3: q = (d + 500) / 1000; break;
        case 4: q = (d + 5000) / 10000; break;
        case 5: q = (d + 50000) / 100000; break;
        case 6: q = (d + 500000) / 1000000; break;
        case 7: q = (d + 5000000) / 10000000; break;
        case 8: q = (d + 50000000) / 100000000; break;
        default: q = 0; break;  // below half a unit of the last decimal
      }
    }
    if (q > 10000000u || !fixed_from_units<W, D>(out, q, v.negative && q != 0)) edit_fixed(std::span<char>(out, W), D, v);
  }
}

// Ew.d into the W characters at out.
template <int W, int D>
void edit_exponent(char* out, float v) {
  using namespace constant_fields;
  // The short form: at most seven digits, and room for a sign in front.
  if constexpr (D < 1 || D > 7 || W < D + 6) {
    return edit_exponent(std::span<char>(out, W), D, v);
  } else {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
    const std::uint32_t mag = bits & 0x7fffffffu;
    if (mag >= 0x7f800000u) return edit_exponent(std::span<char>(out, W), D, v);
    char* const o = out + (W - D - 5);  // .D1...DdE+pp
    put_blanks(out, W - D - 5);
    std::uint64_t shown = 0;
    int p = 0;
    if (mag != 0) {
      // The first eight digits of the exact value decide the rounding at D
      // digits, half away from zero.
      const LeadingDigits ld = leading_digits(v);
      shown = (ld.digits + 5 * pow10(7 - D)) / pow10(8 - D);
      p = ld.p;
      if (shown == pow10(D)) {  // 0.99..9 -> 1.00..0: the exponent grows
        shown = pow10(D - 1);
        ++p;
      }
      if (bits >> 31) o[-1] = '-';
    }
    // The point and the digits, then E, the exponent's sign and its two digits.
    const std::uint64_t shown_digits = (digit_bytes(static_cast<std::uint32_t>(shown)) + kZeros) >> (8 * (8 - D));
    const int e = p < 0 ? -p : p;  // single precision: at most 45
    const int tens = (e * 103) >> 10;  // e / 10 for e below 100
    const std::uint32_t exponent = 'E' | (std::uint32_t(p < 0 ? '-' : '+') << 8) | (std::uint32_t('0' + tens) << 16) |
                                   (std::uint32_t('0' + e - 10 * tens) << 24);
    if constexpr (D == 7) {
      put_bytes<8>(o, '.' | (shown_digits << 8));
    } else {
      o[0] = '.';
      put_bytes<D>(o + 1, shown_digits);
    }
    put_bytes<4>(o + D + 1, exponent);
  }
}

}  // namespace recio
