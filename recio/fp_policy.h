// The floating-point arithmetic the program relies on, and the flags of its
// exceptions. Invalid operation, division by zero and overflow end the program
// (the runtime's math report); underflow and inexact results do not.
#pragma once

#include <cfloat>
#include <optional>

namespace recio {

// Expressions are evaluated with 64-bit significands (x87 extended precision)
// and rounded to binary32 once, when stored: the exact conversions and the
// even axis depend on it.
static_assert(LDBL_MANT_DIG == 64, "long double must have a 64-bit significand");
static_assert(FLT_MANT_DIG == 24 && DBL_MANT_DIG == 53, "float and double must be IEEE binary32 and binary64");

enum class MathCondition { Invalid, DivideByZero, Overflow };

// Sets rounding to nearest, ties to even: every conversion assumes it (the
// runtime does this when it starts; nothing changes it afterwards).
void fp_round_to_nearest();
bool fp_rounds_to_nearest();

void fp_clear();
// The condition the computation since fp_clear raised, invalid before divide
// by zero before overflow; none for underflow and inexact results.
std::optional<MathCondition> fp_raised();

}  // namespace recio
