// The 6XY format: three abscissa and ordinate pairs a line, the last line
// holding the one, two or three points left.
#pragma once

#include <cstdint>
#include <string_view>

#include "recio/runtime.h"
#include "spectrum/spectrum.h"

namespace columns {

// Reads groups of three pairs from unit 5, at most MAXPTS / 3 groups; INFILE
// names the file in the console message at that limit, as it stands (a
// driver's name is padded to 12 characters).
void RD6XY(recio::Runtime& rt, std::string_view INFILE, spectrum::Spectrum& s, const std::int32_t& MAXPTS);
void WR6XY(recio::Runtime& rt, const spectrum::Spectrum& s);

}  // namespace columns
