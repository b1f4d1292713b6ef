// The floating-point policy: invalid operation, division by zero and overflow
// end the program with the math report; underflow and inexact results do not.
// A computation clears the exception flags, runs on 64-bit significands, stores
// its results, then checks the flags.
#pragma once

#include <cstdint>

namespace recio {

void fp_clear();
// Ends the program when the computation since fp_clear raised invalid,
// divide by zero or overflow (in that order of precedence).
void fp_check();

// Runs one computation under the policy: the flags are cleared before it and
// checked after it, so no check depends on flags that earlier code left.
template <class Computation>
auto fp_checked(Computation compute) {
  fp_clear();
  auto result = compute();
  __asm__ volatile("" : : "m"(result));  // the result is complete before the flags are read
  fp_check();
  return result;
}

// A real converted to a 32-bit integer: truncated toward zero to 64 bits, the
// low 32 bits kept. A value whose truncation does not fit 64 bits (or a NaN)
// is an invalid operation.
std::int32_t real_to_int32(long double v);

}  // namespace recio
