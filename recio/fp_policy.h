// The floating-point arithmetic the program relies on, and the flags of its
// exceptions. Invalid operation, division by zero and overflow end the run
// (the failure of the runtime's math report); underflow and inexact results
// do not.
#pragma once

#include <cfenv>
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

// The floating-point environment every computation of the program's
// routines assumes, for as long as the guard lives: rounding to nearest,
// ties to even, no exception trapping, the flags clear. The caller's
// environment (its rounding mode, its flags, its traps) is saved when the
// guard is made and put back when it ends, so that nothing is left changed:
// each call of the library runs under one, and so does the program. The
// environment is each thread's own.
class FpEnvironment {
 public:
  FpEnvironment() {
    std::feholdexcept(&saved_);  // saves it, clears the flags, traps nothing
    std::fesetround(FE_TONEAREST);
  }
  ~FpEnvironment() { std::fesetenv(&saved_); }
  FpEnvironment(const FpEnvironment&) = delete;
  FpEnvironment& operator=(const FpEnvironment&) = delete;

 private:
  std::fenv_t saved_;
};

void fp_clear();
// The condition the computation since fp_clear raised, invalid before divide
// by zero before overflow; none for underflow and inexact results.
std::optional<MathCondition> fp_raised();

}  // namespace recio
