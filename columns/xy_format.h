// The XY format: one abscissa and ordinate a line.
#pragma once

#include <cstdint>

namespace columns {

// Reads pairs from unit 5 until end of file or MAXPTS pairs.
void RDXY(float X[], float Y[], float& XFIRST, float& XLAST, std::int32_t& NPTS, const std::int32_t& MAXPTS);
// Writes NPTS lines (1X,F9.3,2X,E14.7) to unit 6.
void WRXY(const float X[], const float Y[], const std::int32_t& NPTS);

}  // namespace columns
