// The Y format: first abscissa, last abscissa and point count on three header
// lines, then one ordinate a line; the abscissae are rebuilt evenly spaced.
#pragma once

#include "recio/runtime.h"
#include "spectrum/spectrum.h"

namespace columns {

// Reads the unit into the spectrum. By the classic profile: free-form
// values, a count beyond the capacity cut to it. By the modern one: one
// value a line, a count that is no whole number or beyond the capacity
// refused, as are ordinates fewer or more than the count.
void RDY(recio::Runtime& rt, int unit, spectrum::Spectrum& s);
// Writes the spectrum to the unit; the header carries XFIRST and XLAST as
// they stand, and the count in five columns or as many as it needs.
void WRY(recio::Runtime& rt, int unit, const spectrum::Spectrum& s);

}  // namespace columns
