// The 6XY format: three abscissa and ordinate pairs a line, the last line
// holding the one, two or three points left.
#pragma once

#include <string_view>

#include "recio/runtime.h"
#include "spectrum/spectrum.h"

namespace columns {

// Reads the unit. By the classic profile: groups of three pairs, at most
// capacity / 3 groups, and INFILE (as it stands: a driver's name is padded
// to 12 characters) named in the console message at that limit. By the
// modern one: up to three pairs a line, a count beyond the capacity refused.
void RD6XY(recio::Runtime& rt, int unit, std::string_view INFILE, spectrum::Spectrum& s);
void WR6XY(recio::Runtime& rt, int unit, const spectrum::Spectrum& s);

}  // namespace columns
