// The conversion of one input value's characters to an integer or a real.
#pragma once

#include <cstdint>
#include <string_view>

namespace recio {

// An optional sign and decimal digits, or the radix form r#digits (radix 2 to
// 36; an empty or zero r means 16). A sign alone is 0. Returns 0 or 6100, 6101,
// 6302, 6303.
int parse_integer(std::string_view s, std::int32_t& out);

// An optional sign, digits with at most one decimal point, and an optional
// exponent (E or D and a signed integer, or a sign and digits). At most 18
// significant digits count. Without a decimal point, `implied_decimals` digits
// of the mantissa are decimals (F fields; -1 for free-form values). Returns 0
// or 6102, 6103, 6104; `out` is stored only on success.
int parse_real(std::string_view s, float& out, int implied_decimals = -1);

// The common form of a real value in one pass: an optional sign, at most 18
// digits with an optional point, an optional exponent of E or D with an
// optional sign and at most four digits. It reads at most 29 characters from
// p, which the caller makes sure can be read, and returns the position after
// the value, or nullptr when the text is not of that form or its value is
// out of range (parse_real then says what it is). The digits reach
// decimal_to_float as parse_real gives them, so the value is parse_real's.
const char* parse_plain_real(const char* p, float& out);

}  // namespace recio
