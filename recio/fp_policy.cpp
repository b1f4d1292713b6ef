#include "recio/fp_policy.h"

#include <cfenv>

namespace recio {

void fp_round_to_nearest() { std::fesetround(FE_TONEAREST); }

bool fp_rounds_to_nearest() { return std::fegetround() == FE_TONEAREST; }

// The flags live in the x87 status word (the arithmetic on long double) and
// in MXCSR (float and double). fnclex clears the first at a fraction of the
// cost of feclearexcept, which saves and reloads the whole x87 environment.
void fp_clear() {
  __asm__ volatile("fnclex");
  unsigned mxcsr;
  __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
  mxcsr &= ~0x3Fu;  // the six exception flags
  __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr));
}

std::optional<MathCondition> fp_raised() {
  int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (raised & FE_INVALID) return MathCondition::Invalid;
  if (raised & FE_DIVBYZERO) return MathCondition::DivideByZero;
  if (raised & FE_OVERFLOW) return MathCondition::Overflow;
  return std::nullopt;
}

}  // namespace recio
