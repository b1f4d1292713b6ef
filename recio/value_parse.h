// The conversion of one input value's characters to an integer or a real.
#pragma once

#include <cstdint>
#include <string_view>

#include "recio/status.h"

namespace recio {

// An optional sign and decimal digits, or the radix form r#digits (radix 2 to
// 36; an empty or zero r means 16). A sign alone is 0. Returns kOk, or an
// integer overflow, an invalid integer, a second # or a radix out of range.
Status parse_integer(std::string_view s, std::int32_t& out);

// How a value read reaches binary32: through a 64-bit significand and then
// to binary32, as the dialogue and the job file always have; or rounded once,
// as the tools beside the command line read numbers (so that the shortest
// decimal of every binary32 value reads back to it, the largest included,
// and nan, inf and infinity, which they write, read as those values).
enum class Rounding { Extended, Once };

// An optional sign, digits with at most one decimal point, and an optional
// exponent (E or D and a signed integer, or a sign and digits). At most 18
// significant digits count. Without a decimal point, `implied_decimals` digits
// of the mantissa are decimals (F fields; -1 for free-form values). Returns
// kOk, or two decimal points, an invalid real, a real out of range; `out` is
// stored only on success, and so is `place`, where given: the decimal
// exponent of the value's last digit (-3 for 3999.780, 1 for 1.5E+02).
Status parse_real(std::string_view s, float& out, int implied_decimals = -1, int* place = nullptr,
                  Rounding rounding = Rounding::Extended);

// The common form of a real value in one pass over [p, end): an optional
// sign, at most 18 digits with an optional point, an optional exponent of E
// or D with an optional sign and at most four digits. It reads nothing at or
// past end and returns the position after the value, or nullptr when the
// text is not of that form or its value is out of range (parse_real then
// says what it is). A value that reaches end may go on beyond it: the caller
// that reads a window of a file leaves it to the general path. The digits
// reach decimal_to_float as parse_real gives them, so the value is
// parse_real's; so is `place`, where given.
const char* parse_plain_real(const char* p, const char* end, float& out, int* place = nullptr,
                             Rounding rounding = Rounding::Extended);

}  // namespace recio
