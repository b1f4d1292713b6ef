// The names of the units a spectrum's axes are in: the SPC unit codes, which
// every format of the program maps to and from where it can, and the words
// files, the command line and the JCAMP-DX writer use for them. One table of
// each axis holds them all, so that a unit written in one place is read back
// as the same code in every other.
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

// The short name --x-units and --y-units take for a code ("cm-1", "nm",
// "absorbance"); empty for a code that names no unit.
std::string_view x_unit_short_name(std::uint8_t code);
std::string_view y_unit_short_name(std::uint8_t code);

// The words the JCAMP-DX writer gives a code in XUNITS and YUNITS ("1/CM",
// "ARBITRARY UNITS"); empty for a code that names no unit.
std::string_view x_unit_jcamp_words(std::uint8_t code);
std::string_view y_unit_jcamp_words(std::uint8_t code);

// The code that words name: a code's name or short name, its JCAMP-DX words
// or another spelling files use for it ("WAVENUMBERS", "MICRONS"), compared
// without case and blanks; none for any other words.
std::optional<std::uint8_t> x_unit_code(std::string_view words);
std::optional<std::uint8_t> y_unit_code(std::string_view words);

// A unit stated in words, as a csv header or --x-units gives it: the code the
// words name (none when they name no code), and the words themselves as the
// axis label unless they are only that code's name or short name, which say
// nothing beyond the code.
void state_x_unit(Description& d, std::string_view words);
void state_y_unit(Description& d, std::string_view words);

// What the description says the axes are in: the file's own words where it
// has them, else the code's name, else "arbitrary".
std::string x_axis_title(const Description& d);
std::string y_axis_title(const Description& d);

}  // namespace spectrum
