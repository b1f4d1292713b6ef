// What tells the spectra of one file apart: their Z values with the Z unit,
// or their numbers. A plot's legend and the heads of a wide table's columns
// name them alike.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "spectrum/spectrum.h"

namespace spectrum {

// The name of the Z values' unit; empty when the file names none.
std::string_view z_unit(const Description& d);

// Whether the Z values name the spectra: every one finite, no two equal.
bool told_apart_by_z(std::span<const Spectrum> spectra);

// Each spectrum's name, in file order: "1.5 minutes" (its Z value and the
// unit), "Z = 1.5" where no unit is named, or, when the Z values do not
// tell them apart, "spectrum 3" (from 1).
std::vector<std::string> series_names(std::span<const Spectrum> spectra);

}  // namespace spectrum
