// The Y format: first abscissa, last abscissa and point count on three header
// lines, then one ordinate a line; the abscissae are rebuilt evenly spaced.
#pragma once

#include <cstdint>

namespace columns {

// Reads unit 5 into the buffer.
void RDY(float X[], float Y[], float& XFIRST, float& XLAST, std::int32_t& NPTS, const std::int32_t& MAXPTS);
// Writes the buffer to unit 6.
void WRY(const float Y[], const float& XFIRST, const float& XLAST, const std::int32_t& NPTS);

}  // namespace columns
