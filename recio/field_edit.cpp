#include "recio/field_edit.h"

#include <cmath>
#include <cstring>

#include "recio/exact_decimal.h"

namespace recio {
namespace {

constexpr std::uint32_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
constexpr int kMaxSignificant = 7;

// A value rounded for display: its digits D1..Dn (as an integer) and its
// decimal exponent p, so that the shown value is 0.D1..Dn x 10^p; later
// positions are zeros. n == 0 means the shown value is zero.
struct Shown {
  char d[kMaxSignificant + 1] = {};  // D1..Dn as characters
  int n = 0;
  int p = 0;
  bool negative = false;

  // The digit at significant position j (1-based); 0 outside D1..Dn.
  char digit(int j) const { return (j < 1 || j > n) ? '0' : d[j - 1]; }
  void set_digits(std::uint32_t v) {
    for (int i = n - 1; i >= 0; --i, v /= 10) d[i] = static_cast<char>('0' + v % 10);
  }
};

// Rounds the exact value of v to the significant digits that a field asks for,
// half away from zero: the digit after the last kept one decides. `wanted`
// gives the number of digits for a decimal exponent p.
// (Filled in place: copying the digit bytes out as one wide value would stall.)
template <class Wanted>
void round_value(float v, Wanted wanted, Shown& s) {
  if (v == 0.0f) return;  // zero and negative zero alike: no sign
  LeadingDigits ld = leading_digits(v);
  int n = wanted(ld.p);
  if (n > kMaxSignificant) n = kMaxSignificant;
  if (n < 0) return;
  std::uint32_t kept = ld.digits / kPow10[8 - n];
  std::uint32_t next = ld.digits / kPow10[7 - n] % 10;
  int p = ld.p;
  if (next >= 5) {
    ++kept;
    if (kept == kPow10[n]) {  // 9.99 -> 10.0: one digit more in front
      kept = n == 0 ? 1 : kPow10[n - 1];
      ++p;
      if (n == 0) n = 1;
    }
  }
  if (kept == 0) return;  // shown as zero
  s.n = n;
  s.p = p;
  s.set_digits(kept);
  s.negative = std::signbit(v);
}

void fill_stars(std::span<char> field) { std::memset(field.data(), '*', field.size()); }

// Right-justifies the len characters of buf in the field, or fills it with asterisks.
void place(std::span<char> field, const char* buf, std::size_t len) {
  if (len > field.size()) return fill_stars(field);
  std::memset(field.data(), ' ', field.size() - len);
  std::memcpy(field.data() + (field.size() - len), buf, len);
}

}  // namespace

void edit_integer(std::span<char> field, std::int32_t v) {
  char buf[12];
  int len = 0;
  std::uint32_t mag = v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
  char digits[10];
  int nd = 0;
  do {
    digits[nd++] = static_cast<char>('0' + mag % 10);
    mag /= 10;
  } while (mag != 0);
  if (v < 0) buf[len++] = '-';
  while (nd > 0) buf[len++] = digits[--nd];
  place(field, buf, static_cast<std::size_t>(len));
}

void edit_fixed(std::span<char> field, int d, float v) {
  if (!std::isfinite(v)) return fill_stars(field);
  Shown s;
  round_value(v, [d](int p) { return p + d; }, s);
  char buf[320];  // sign, up to 39 integer digits, point, up to 255 decimals
  int len = 0;
  if (s.negative) buf[len++] = '-';
  for (int j = 1; j <= s.p; ++j) buf[len++] = s.digit(j);
  if (s.n == 0 && d == 0) buf[len++] = '0';  // no digit at all otherwise
  buf[len++] = '.';
  for (int j = s.p + 1; j <= s.p + d; ++j) buf[len++] = s.digit(j);
  place(field, buf, static_cast<std::size_t>(len));
}

void edit_exponent(std::span<char> field, int d, float v) {
  if (!std::isfinite(v)) return fill_stars(field);
  Shown s;
  round_value(v, [d](int) { return d; }, s);
  char buf[320];
  int len = 0;
  if (s.negative) buf[len++] = '-';
  buf[len++] = '.';
  for (int j = 1; j <= d; ++j) buf[len++] = s.digit(j);
  int e = s.n == 0 ? 0 : s.p;
  buf[len++] = 'E';
  buf[len++] = e < 0 ? '-' : '+';
  if (e < 0) e = -e;
  buf[len++] = static_cast<char>('0' + e / 10);
  buf[len++] = static_cast<char>('0' + e % 10);
  place(field, buf, static_cast<std::size_t>(len));
}

void edit_text(RecordText& out, int w, std::string_view text) {
  std::size_t width = w == 0 ? text.size() : static_cast<std::size_t>(w);
  if (width > text.size()) out.append(width - text.size(), ' ');
  out.append(text.substr(0, width));
}

}  // namespace recio
