// The spectra of the public calls (spcconv.h) and those the readers and
// writers hold (spectrum/spectrum.h), one made from the other whole: every
// point, the axis as it was decided, every field of the description.
#pragma once

#include "spcconv/spcconv.h"
#include "spectrum/spectrum.h"

namespace spcconv {

Description public_description(const spectrum::Description& d);
spectrum::Description inner_description(const Description& d);

Spectrum public_spectrum(const spectrum::Spectrum& s);
// A spectrum of more points than the modern profile holds is refused, as is
// one whose abscissae and ordinates differ in number (an axis the file
// defines may leave its abscissae empty: they are computed from its ends).
// Throws recio::Failure naming `name`.
spectrum::Spectrum inner_spectrum(const Spectrum& s, const std::string& name);

}  // namespace spcconv
