#include "recio/field_edit.h"

#include <array>
#include <cmath>
#include <cstring>

#include "recio/constant_fields.h"
#include "recio/digit_pairs.h"
#include "recio/exact_decimal.h"

namespace recio {
namespace {

constexpr int kMaxSignificant = 7;

// The eight decimal digits of v (10^7 <= v < 10^8) as characters.
void eight_digits(std::uint32_t v, char* out) {
  const std::uint32_t hi = v / 10000, lo = v % 10000;
  std::memcpy(out, digit_pair(hi / 100), 2);
  std::memcpy(out + 2, digit_pair(hi % 100), 2);
  std::memcpy(out + 4, digit_pair(lo / 100), 2);
  std::memcpy(out + 6, digit_pair(lo % 100), 2);
}

// A value rounded for display: its digits D1..Dn and its decimal exponent p,
// so that the shown value is 0.D1..Dn x 10^p; later positions are zeros.
// n == 0 means the shown value is zero.
struct Shown {
  char d[8] = {'0', '0', '0', '0', '0', '0', '0', '0'};  // D1..Dn, then zeros
  int n = 0;
  int p = 0;
  bool negative = false;

  // The digit at significant position j (1-based); 0 outside D1..Dn.
  char digit(int j) const { return (j < 1 || j > 8) ? '0' : d[j - 1]; }
};

// Rounds the exact value of v to the significant digits that a field asks for,
// half away from zero: the digit after the last kept one decides, so the first
// eight digits of the exact expansion (at most seven are kept) are all it
// takes. `wanted` gives the number of digits for a decimal exponent p.
template <class Wanted>
void round_digits(const LeadingDigits& ld, bool negative, Wanted wanted, Shown& s) {
  int n = wanted(ld.p);
  if (n > kMaxSignificant) n = kMaxSignificant;
  if (n < 0) return;
  char d[8];
  eight_digits(ld.digits, d);
  int p = ld.p;
  if (d[n] >= '5') {
    int i = n - 1;
    while (i >= 0 && d[i] == '9') d[i--] = '0';
    if (i >= 0) {
      ++d[i];
    } else {  // 0.99..9 -> 1.00..0: one digit more in front
      d[0] = '1';
      ++p;
      if (n == 0) n = 1;
    }
  } else if (n == 0) {
    return;  // shown as zero
  }
  s.n = n;
  s.p = p;
  s.negative = negative;
  // The positions after the kept digits show zeros: the digits as a word
  // whose lowest byte is D1 on either byte order, so that the mask of its
  // low n bytes keeps D1..Dn.
  static_assert(kMaxSignificant < 8);
  const std::uint64_t kept = (std::uint64_t{1} << (8 * n)) - 1;
  constant_fields::put_bytes<8>(s.d, (constant_fields::get_bytes<8>(d) & kept) | (constant_fields::kZeros & ~kept));
}

template <class Wanted>
void round_value(float v, Wanted wanted, Shown& s) {
  if (v == 0.0f) return;  // zero and negative zero alike: no sign
  round_digits(leading_digits(v), std::signbit(v), wanted, s);
}

// n (0 to 8) characters, each count a copy of fixed size.
void copy_small(char* dst, const char* src, int n) {
  switch (n) {
    case 8: std::memcpy(dst, src, 8); break;
    case 7: std::memcpy(dst, src, 7); break;
    case 6: std::memcpy(dst, src, 6); break;
    case 5: std::memcpy(dst, src, 5); break;
    case 4: std::memcpy(dst, src, 4); break;
    case 3: std::memcpy(dst, src, 3); break;
    case 2: std::memcpy(dst, src, 2); break;
    case 1: *dst = *src; break;
    default: break;
  }
}

void fill_stars(std::span<char> field) { std::memset(field.data(), '*', field.size()); }

// A field whose text has len characters: the blanks in front of it are put
// in and the field's end is returned, where the text is then written from
// its last character back. nullptr (and asterisks across the field) when the
// text does not fit.
char* right_end(std::span<char> field, std::size_t len) {
  if (len > field.size()) {
    fill_stars(field);
    return nullptr;
  }
  put_blanks(field.data(), field.size() - len);
  return field.data() + field.size();
}

}  // namespace

void edit_integer(std::span<char> field, std::int64_t v, int least) {
  std::uint64_t mag = v < 0 ? 0u - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  char digits[20];  // the last digit first
  int nd = 0;
  do {
    digits[nd++] = static_cast<char>('0' + mag % 10);
    mag /= 10;
  } while (mag != 0 || (nd < least && nd < 10));
  char* o = right_end(field, static_cast<std::size_t>((v < 0) + nd));
  if (!o) return;
  for (int i = 0; i < nd; ++i) *--o = digits[i];
  if (v < 0) *--o = '-';
}

void edit_hex(std::span<char> field, std::int32_t v, int least) {
  std::uint32_t bits = static_cast<std::uint32_t>(v);
  char digits[8];  // the last digit first
  int nd = 0;
  do {
    digits[nd++] = "0123456789ABCDEF"[bits & 15];
    bits >>= 4;
  } while (bits != 0 || (nd < least && nd < 8));
  char* o = right_end(field, static_cast<std::size_t>(nd));
  if (!o) return;
  for (int i = 0; i < nd; ++i) *--o = digits[i];
}

char* edit_integer_digits(char* out, std::int64_t v) {
  char field[kIntegerMaxLength];
  edit_integer(field, v);
  std::size_t first = 0;
  while (field[first] == ' ') ++first;
  for (std::size_t i = first; i < sizeof field; ++i) *out++ = field[i];
  return out;
}

void edit_integer(RecordText& out, std::int32_t v) {
  char digits[kIntegerMaxLength];
  out.append(std::string_view(digits, static_cast<std::size_t>(edit_integer_digits(digits, v) - digits)));
}

namespace {

// Fw.d of a value rounded for display.
void fixed_field(std::span<char> field, int d, const Shown& s) {
  const int before = s.p > 0 ? s.p : 0;  // digits before the point (none when the shown value is below 1)
  const bool lone_zero = s.n == 0 && d == 0;  // no digit at all otherwise
  char* o = right_end(field, static_cast<std::size_t>(s.negative + before + lone_zero + 1 + d));
  if (!o) return;
  if (s.p >= 0 && s.p + d <= 8) {  // every digit shown is one of the eight
    o -= d;
    copy_small(o, s.d + s.p, d);
    *--o = '.';
    if (lone_zero) *--o = '0';
    o -= before;
    copy_small(o, s.d, before);
  } else {
    for (int j = s.p + d; j > s.p; --j) *--o = s.digit(j);
    *--o = '.';
    if (lone_zero) *--o = '0';
    for (int j = before; j >= 1; --j) *--o = s.digit(j);
  }
  if (s.negative) *--o = '-';
}

}  // namespace

void edit_fixed(std::span<char> field, int d, float v) {
  if (!std::isfinite(v)) return fill_stars(field);
  Shown s;
  round_value(v, [d](int p) { return p + d; }, s);
  fixed_field(field, d, s);
}

void edit_fixed(std::span<char> field, int d, const ExactReal& v) {
  Shown s;
  if (!v.zero) round_digits(v.lead, v.negative, [d](int p) { return p + d; }, s);
  fixed_field(field, d, s);
}

void edit_exponent(std::span<char> field, int d, float v) {
  if (!std::isfinite(v)) return fill_stars(field);
  Shown s;
  round_value(v, [d](int) { return d; }, s);
  char* o = right_end(field, static_cast<std::size_t>(s.negative + d + 5));
  if (!o) return;
  int e = s.n == 0 ? 0 : s.p;
  const bool e_negative = e < 0;
  if (e_negative) e = -e;
  o -= 2;
  std::memcpy(o, digit_pair(static_cast<unsigned>(e)), 2);  // single precision: |p| <= 45
  *--o = e_negative ? '-' : '+';
  *--o = 'E';
  if (d <= 8) {
    o -= d;
    copy_small(o, s.d, d);
  } else {
    for (int j = d; j >= 1; --j) *--o = s.digit(j);
  }
  *--o = '.';
  if (s.negative) *--o = '-';
}

void edit_text(RecordText& out, int w, std::string_view text) {
  std::size_t width = w == 0 ? text.size() : static_cast<std::size_t>(w);
  if (width > text.size()) out.append_blanks(width - text.size());
  out.append(text.substr(0, width));
}

}  // namespace recio
