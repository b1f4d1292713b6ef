// Reading the spectra of an SPC file of any of the three versions: one
// spectrum or every spectrum of a multi-spectrum file, with what the file
// says of each.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "recio/endpoint.h"
#include "recio/runtime.h"
#include "spc/unit_pool.h"
#include "spectrum/selection.h"
#include "spectrum/spectrum.h"

namespace spc {

// Reads the spectra that `which` selects into `out` (appended, in file order,
// each of the capacity of the runtime's profile) and returns the count of spectra the file
// holds. Spectra: a new-format multifile's subfiles (fnsub of them, with one
// shared axis or, as X-Y pairs, each its own count and abscissae), an
// old-format multi-file's whole blocks to the end of the file, or the one
// spectrum of any other file. Each spectrum's description carries what the
// file says: units, technique, memo, date, resolution, instrument, its Z
// value, the version and flags.
//
// By the modern profile a count of points beyond the capacity is refused before
// any point is read, named as the file gives it (the old format's real before
// its conversion to an integer), as is a spectrum beyond the count (naming
// the count), a count that is no whole number, a count of subfiles that the
// file's size cannot hold (on a stream, whose size is not known, every
// subfile is read), spectra taken beyond the profile's file capacity in all
// and a file of no known version: each is rt.fail naming the file. An even
// axis is then filled exactly (spectrum::fill_exact_even_axis); by the
// classic profile it is rebuilt the
// classic way, a count beyond the capacity is read and only the first points
// kept, and a spectrum beyond the count is not there (out gets nothing).
std::int32_t read_spc(recio::Runtime& rt, UnitPool& pool, const recio::Endpoint& file, spectrum::Selection which,
                      std::vector<spectrum::Spectrum>& out);

// The input step of the dialogue and the job file: spectrum 1 into the run's
// buffer. The buffer is overwritten only where the
// file gives values; an even axis is rebuilt from XFIRST, XLAST and NPTS. An
// unknown version stops the program.
void RDSPC(recio::Runtime& rt, UnitPool& pool, const recio::Endpoint& FNAME, spectrum::Spectrum& s);

}  // namespace spc
