// The XY format: one abscissa and ordinate a line.
#pragma once

#include <cstdint>

#include "spectrum/spectrum.h"

namespace columns {

// Reads pairs from unit 5 until end of file or MAXPTS pairs.
void RDXY(spectrum::Spectrum& s, const std::int32_t& MAXPTS);
// Writes NPTS lines (1X,F9.3,2X,E14.7) to unit 6.
void WRXY(const spectrum::Spectrum& s);

}  // namespace columns
