// The XY format: one abscissa and ordinate a line.
#pragma once

#include "recio/runtime.h"
#include "spectrum/spectrum.h"

namespace columns {

// Reads pairs from the unit. By the classic profile: free-form values until
// end of file or the capacity, the rest unread. By the modern one
// (read_pairs): one pair a line, a count beyond the capacity refused.
void RDXY(recio::Runtime& rt, int unit, spectrum::Spectrum& s);
// Writes NPTS lines (1X,F9.3,2X,E14.7) to the unit.
void WRXY(recio::Runtime& rt, int unit, const spectrum::Spectrum& s);

// The pairs of a line-by-line text file (XY and csv alike): one abscissa
// and one ordinate a line, whatever separates them.
void read_pairs(recio::Runtime& rt, int unit, spectrum::Spectrum& s);

}  // namespace columns
