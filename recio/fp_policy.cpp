/*
 * Clears and tests the floating-point exception flags; fp_clear must come before the computation,
 * because a raised flag stays set until it is cleared.
 */
#include "recio/fp_policy.h"

#include <cfenv>

namespace recio {

void fp_clear() { std::feclearexcept(FE_ALL_EXCEPT); }

std::optional<MathCondition> fp_raised() {
  int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (raised & FE_INVALID) return MathCondition::Invalid;
  if (raised & FE_DIVBYZERO) return MathCondition::DivideByZero;
  if (raised & FE_OVERFLOW) return MathCondition::Overflow;
  return std::nullopt;
}

}  // namespace recio
