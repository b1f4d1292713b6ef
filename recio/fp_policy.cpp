#include "recio/fp_policy.h"

#include <cfenv>
#include <cmath>

#include "recio/program_end.h"

namespace recio {

void fp_clear() { std::feclearexcept(FE_ALL_EXCEPT); }

void fp_check() {
  int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (raised & FE_INVALID) math_fatal(MathCondition::Invalid);
  if (raised & FE_DIVBYZERO) math_fatal(MathCondition::DivideByZero);
  if (raised & FE_OVERFLOW) math_fatal(MathCondition::Overflow);
}

std::int32_t real_to_int32(long double v) {
  constexpr long double kLimit = 9223372036854775808.0L;  // 2^63
  if (!(v < kLimit && v > -kLimit)) {
    // -2^63 itself fits, but nothing counts that many points.
    if (v != -kLimit) math_fatal(MathCondition::Invalid);
  }
  auto t = static_cast<std::int64_t>(v);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(t)));
}

}  // namespace recio
