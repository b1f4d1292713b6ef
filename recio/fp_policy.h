// The floating-point arithmetic the program relies on, and the flags of its
// exceptions. Invalid operation, division by zero and overflow end the program
// (the runtime's math report); underflow and inexact results do not.
#pragma once

#include <cfloat>
#include <optional>

namespace recio {

// Values are stored as binary32. The expressions that define the program's
// results (the exact conversions, the even axis) round each operation to a
// 64-bit significand and the result once more when it is stored, twice in
// all: recio/extended.h carries that out in integers, whatever the machine's
// long double. The rest is binary32 and binary64 arithmetic, each operation
// in its own type and correctly rounded, the same on every IEEE machine.
static_assert(FLT_MANT_DIG == 24 && DBL_MANT_DIG == 53, "float and double must be IEEE binary32 and binary64");
static_assert(FLT_EVAL_METHOD == 0, "float and double expressions must be evaluated in their own types");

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
