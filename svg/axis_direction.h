// Which way the abscissae run across the picture, from what the file says of
// their unit: an SPC unit code, the technique, or the file's own words.
#pragma once

#include "spectrum/spectrum.h"

namespace svg {

// The unit is the file's code, else the code its words name by the one table
// of unit words (spectrum/units.h). Wavenumbers (code 1, Raman shift 13: 1/CM,
// CM-1, WAVENUMBERS and the like) are drawn from high on the left to low on
// the right, as infrared and Raman spectra are read.
bool wavenumber_axis(const spectrum::Description& d);
// NMR abscissae fall from left to right too, as NMR spectra are read:
// chemical shifts (code 10, PPM) always, and frequencies (codes 6 to 8, HZ,
// KHZ, MHZ) of an NMR spectrum (technique code 10,
// which a JCAMP-DX DATA TYPE of NMR also gives).
bool nmr_axis(const spectrum::Description& d);

}  // namespace svg
