// The names of the units a spectrum's axes are in: the SPC unit codes, which
// every format of the program maps to and from where it can, and the words
// a file uses for them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "spectrum/spectrum.h"

namespace spectrum {

// The name of an x (or z) unit code and of a y unit code, as a reader of the
// file would say it ("wavenumber (cm-1)", "absorbance"); empty for a code
// that names no unit.
std::string_view x_unit_name(std::uint8_t code);
std::string_view y_unit_name(std::uint8_t code);

// What the description says the axes are in: the file's own words where it
// has them, else the code's name, else "arbitrary".
std::string x_axis_title(const Description& d);
std::string y_axis_title(const Description& d);

}  // namespace spectrum
