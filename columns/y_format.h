// The Y format: first abscissa, last abscissa and point count on three header
// lines, then one ordinate a line; the abscissae are rebuilt evenly spaced.
#pragma once

#include "recio/runtime.h"
#include "spectrum/limits.h"
#include "spectrum/spectrum.h"

namespace columns {

// Reads the unit into the spectrum. With the classic limits: free-form
// values, a count beyond the capacity cut to it. With strict limits: one
// value a line, a count that is no whole number or beyond the capacity
// refused, as are ordinates fewer or more than the count.
void RDY(recio::Runtime& rt, int unit, spectrum::Spectrum& s, const spectrum::Limits& limits);
// Writes the spectrum to the unit; the header carries XFIRST and XLAST as
// they stand, and the count in five columns or as many as it needs.
void WRY(recio::Runtime& rt, int unit, const spectrum::Spectrum& s);

}  // namespace columns
