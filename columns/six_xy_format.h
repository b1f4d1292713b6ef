// The 6XY format: three abscissa and ordinate pairs a line, the last line
// holding the one, two or three points left.
#pragma once

#include <cstdint>
#include <string_view>

namespace columns {

// Reads groups of three pairs from unit 5, at most MAXPTS / 3 groups; INFILE
// names the file in the console message at that limit.
void RD6XY(std::string_view INFILE, float X[], float Y[], float& XFIRST, float& XLAST, std::int32_t& NPTS,
           const std::int32_t& MAXPTS);
void WR6XY(const float X[], const float Y[], const std::int32_t& NPTS);

}  // namespace columns
