// How the writer turns binary32 ordinates into the integers of a DIF table:
// one YFACTOR, a power of two, and each ordinate an integer times it. Where
// the ordinates' bits span at most 53 binary places the integers hold every
// ordinate exactly, and readers that compute in binary64 get them exactly
// too (an integer below 2^53 times a power of two). Wider spans round each
// ordinate to the integers of the scale, which must keep 7 significant
// digits for every ordinate; where they cannot, the table is written as
// pairs instead.
#pragma once

#include <cstdint>
#include <vector>

#include "jcamp/decimal.h"
#include "spectrum/spectrum.h"

namespace jcamp {

struct OrdinateScale {
  bool fits = false;               // the DIF table keeps 7 digits of every ordinate
  bool exact = false;              // ... and every bit
  int power = 0;                   // YFACTOR = 2^power
  std::vector<std::int64_t> integers;  // Y(I) = integers[I - 1] x 2^power
};
OrdinateScale choose_scale(const spectrum::Spectrum& s);

// 2^k as a decimal: exact where its digits fit a 63-bit mantissa, else its
// 18 leading digits rounded, within 5e-18 of it relative to it, so that a
// correctly rounded reading in binary64 gives 2^k exactly.
Decimal power_of_two(int k);

}  // namespace jcamp
