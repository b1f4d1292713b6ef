// Editing one value into the characters of one output field: Iw, Fw.d, Ew.d,
// A and Aw. Each editor writes exactly w characters (A: the item's length).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "recio/exact_decimal.h"
#include "recio/record_text.h"

namespace recio {

// Each editor fills the whole field it is given: its size is the width w.

// Iw: a right-justified decimal integer, with at least `least` digits (Iw.m:
// zeros in front); asterisks when it does not fit. Items are 32-bit; the
// JCAMP-DX writer also edits 64-bit ordinates.
void edit_integer(std::span<char> field, std::int64_t v, int least = 1);
// Zw: the integer's 32 bits as hexadecimal digits (A to F), right-justified,
// at least `least` of them; asterisks when they do not fit.
void edit_hex(std::span<char> field, std::int32_t v, int least = 1);
// G0 of an integer: its digits alone, as wide as they are, at out (at most
// kIntegerMaxLength characters); returns the position after them.
inline constexpr int kIntegerMaxLength = 20;  // a sign and the 19 digits of an int64
char* edit_integer_digits(char* out, std::int64_t v);
void edit_integer(RecordText& out, std::int32_t v);
// Fw.d: fixed point with d decimals from the exact value, at most 7
// significant digits (later positions 0), rounded half away from zero, no 0
// before the point. Asterisks when it does not fit, and for a NaN or an infinity.
void edit_fixed(std::span<char> field, int d, float v);
// A real known exactly rather than as binary32 (an abscissa of an even axis,
// computed from the ends a file gives): the first eight significant digits
// of its exact decimal expansion, truncated, which is all that the fixed
// editor rounds from.
struct ExactReal {
  LeadingDigits lead{10000000, 1};  // not used for zero
  bool negative = false;
  bool zero = true;
};
// Fw.d of an exact value: the value rounded once, as edit_fixed rounds the
// exact value of a binary32 one.
void edit_fixed(std::span<char> field, int d, const ExactReal& v);
// Ew.d: .D1...Dd followed by E, the exponent's sign and two exponent digits.
void edit_exponent(std::span<char> field, int d, float v);
// A (w = 0) appends the whole text; Aw cuts it or pads it on the left.
void edit_text(RecordText& out, int w, std::string_view text);

}  // namespace recio
