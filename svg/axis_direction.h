// Which way the abscissae run across the picture, from what the file says of
// their unit: an SPC unit code, or the file's own words.
#pragma once

#include "spectrum/spectrum.h"

namespace svg {

// Wavenumbers (code 1, Raman shift 13, or a unit written 1/CM, CM-1, CM^-1
// or WAVENUMBER(S), in any case) are drawn from high on the left to low on
// the right, as infrared and Raman spectra are read.
bool wavenumber_axis(const spectrum::Description& d);

}  // namespace svg
