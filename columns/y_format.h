// The Y format: first abscissa, last abscissa and point count on three header
// lines, then one ordinate a line; the abscissae are rebuilt evenly spaced.
#pragma once

#include <cstdint>

#include "recio/runtime.h"
#include "spectrum/spectrum.h"

namespace columns {

// Reads unit 5 into the buffer.
void RDY(recio::Runtime& rt, spectrum::Spectrum& s, const std::int32_t& MAXPTS);
// Writes the buffer to unit 6; the header carries XFIRST and XLAST as they stand.
void WRY(recio::Runtime& rt, const spectrum::Spectrum& s);

}  // namespace columns
