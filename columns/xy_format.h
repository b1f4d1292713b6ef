// The XY format: one abscissa and ordinate a line.
#pragma once

#include <cstdint>

#include "recio/runtime.h"
#include "spectrum/spectrum.h"

namespace columns {

// Reads pairs from unit 5 until end of file or MAXPTS pairs.
void RDXY(recio::Runtime& rt, spectrum::Spectrum& s, const std::int32_t& MAXPTS);
// Writes NPTS lines (1X,F9.3,2X,E14.7) to unit 6.
void WRXY(recio::Runtime& rt, const spectrum::Spectrum& s);

}  // namespace columns
