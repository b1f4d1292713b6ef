// Reading JCAMP-DX files: every 1-D table of the file, in file order
// (XYDATA, XYPOINTS, PEAK TABLE, the pages of a 1-D NTUPLES series), in one
// pass over the file as a stream.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "recio/endpoint.h"
#include "recio/runtime.h"
#include "spectrum/selection.h"
#include "spectrum/spectrum.h"

namespace jcamp {

// Opens `file` on `unit` as a text file (its lines end where its data does),
// decodes the selected 1-D tables into `out` (one spectrum each, in file
// order) and closes the unit.
// Returns the number of 1-D tables in the file. Refusals are failures of the
// conversion that name the file and, where there is one, the line: 2-D data
// and no 1-D table, damaged data (a count against NPOINTS, a failed Y check
// on a line that goes on with points, a character of no data line), a cut
// file (one that ends before the ##END= of a block begun by a TITLE or
// holding a table), a line beyond LineSource::kMaxLine, a spectrum beyond
// the count, a table beyond the capacity of the runtime's profile or beyond
// what its file capacity leaves after the tables taken before it.
std::int32_t read_jcamp(recio::Runtime& rt, int unit, const recio::Endpoint& file, spectrum::Selection which,
                        std::vector<spectrum::Spectrum>& out);

}  // namespace jcamp
