// The csv format of the command line: a header line naming the two columns,
// then one x,y line a point, each value the shortest decimal that reads back
// to the same binary32 value, lines ending LF. It is read as an XY file is
// read line by line: one pair a line, a first line without a number skipped.
#pragma once

#include "recio/runtime.h"
#include "spectrum/spectrum.h"

namespace columns {

// Writes the spectrum to the unit, which the caller opens with LF line ends.
void WRCSV(recio::Runtime& rt, int unit, const spectrum::Spectrum& s);

}  // namespace columns
