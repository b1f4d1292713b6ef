/*
 * Translates between unit codes, the words that name them and axis titles, with one constant table
 * per axis as the only data. A code is looked up by find and words by named; both walk a table
 * from the top and give a row or null, and both are templates over the table's length so that the
 * two axes share them. Stating a unit stores a code and a label in a Description, and the title
 * functions turn that pair back into words.
 */
#include "spectrum/units.h"

#include <initializer_list>

#include "recio/text.h"

namespace spectrum {
namespace {

// A row only refers to its text: a copied Unit still points at the spellings of the table row it
// came from.
struct Unit {
  std::uint8_t code;
  std::string_view name;        // --info, plots, csv headers
  std::string_view short_name;  // --x-units, --y-units
  std::string_view jcamp;       // XUNITS, YUNITS as the writer puts them
  // Compared as they stand, while the three names above are squeezed and upper-cased first, so a
  // spelling entered here with a blank or in lower case would match nothing.
  std::initializer_list<std::string_view> spellings;  // others files use, upper case without blanks
};

// The codes as the SPC format lists them. Where two codes share words (1/CM
// is also a Raman shift under a Raman DATA TYPE), the first one is read.
const Unit kXUnits[] = {
    {0, "arbitrary", "arbitrary", "ARBITRARY UNITS", {"ARBITRARY"}},
    {1, "wavenumber (cm-1)", "cm-1", "1/CM", {"CM^-1", "CM**-1", "WAVENUMBERS", "WAVENUMBER", "WAVENUMBERS(CM-1)"}},
    {2, "micrometres", "um", "MICROMETERS", {"MICROMETER", "MICRONS", "MICRON", "MICROMETRES"}},
    {3, "nanometres", "nm", "NANOMETERS", {"NANOMETER"}},
    {4, "seconds", "s", "SECONDS", {"SECOND", "SEC"}},
    {5, "minutes", "min", "MINUTES", {"MINUTE"}},
    {6, "hertz", "Hz", "HZ", {}},
    {7, "kilohertz", "kHz", "KHZ", {}},
    {8, "megahertz", "MHz", "MHZ", {}},
    {9, "mass (m/z)", "m/z", "M/Z", {"MASS/CHARGE"}},
    {10, "ppm", "ppm", "PPM", {}},
    {11, "days", "days", "DAYS", {"DAY"}},
    {12, "years", "years", "YEARS", {"YEAR"}},
    {13, "Raman shift (cm-1)", "raman", "1/CM", {"RAMANSHIFT"}},
    {14, "electron volts", "eV", "EV", {"ELECTRONVOLT"}},
    {16, "diode number", "diode", "DIODE NUMBER", {}},
    {17, "channel", "channel", "CHANNEL", {"CHANNELS"}},
    {18, "degrees", "deg", "DEGREES", {"DEGREE"}},
    {19, "temperature (F)", "degF", "TEMPERATURE (F)", {"FAHRENHEIT"}},
    {20, "temperature (C)", "degC", "TEMPERATURE (C)", {"CELSIUS"}},
    {21, "temperature (K)", "K", "TEMPERATURE (K)", {"KELVIN"}},
    {22, "data points", "points", "POINTS", {}},
    {23, "milliseconds", "ms", "MILLISECONDS", {}},
    {24, "microseconds", "us", "MICROSECONDS", {}},
    {25, "nanoseconds", "ns", "NANOSECONDS", {}},
    {26, "gigahertz", "GHz", "GHZ", {}},
    {27, "centimetres", "cm", "CENTIMETERS", {}},
    {28, "metres", "m", "METERS", {}},
    {29, "millimetres", "mm", "MILLIMETERS", {}},
    {30, "hours", "h", "HOURS", {"HOUR"}},
    {255, "double interferogram", "double-interferogram", "DOUBLE INTERFEROGRAM", {}},
};

// Numbered apart from the x codes: 10 is ppm there and log(1/R) here, so a code means nothing
// without its axis.
const Unit kYUnits[] = {
    {0, "arbitrary intensity", "arbitrary", "ARBITRARY UNITS", {"ARBITRARY"}},
    {1, "interferogram", "interferogram", "INTERFEROGRAM", {}},
    {2, "absorbance", "absorbance", "ABSORBANCE", {}},
    {3, "Kubelka-Munk", "kubelka-munk", "KUBELKA-MUNK", {"KUBELKAMUNK"}},
    {4, "counts", "counts", "COUNTS", {}},
    {5, "volts", "V", "VOLTS", {}},
    {6, "degrees", "deg", "DEGREES", {}},
    {7, "milliamps", "mA", "MILLIAMPS", {}},
    {8, "millimetres", "mm", "MILLIMETERS", {}},
    {9, "millivolts", "mV", "MILLIVOLTS", {}},
    {10, "log(1/R)", "log(1/R)", "LOG(1/R)", {}},
    {11, "percent", "percent", "PERCENT", {"%"}},
    {12, "intensity", "intensity", "INTENSITY", {}},
    {13, "relative intensity", "relative", "RELATIVE INTENSITY", {"RELATIVEABUNDANCE"}},
    {14, "energy", "energy", "ENERGY", {}},
    {16, "decibel", "dB", "DECIBEL", {}},
    {19, "temperature (F)", "degF", "TEMPERATURE (F)", {"FAHRENHEIT"}},
    {20, "temperature (C)", "degC", "TEMPERATURE (C)", {"CELSIUS"}},
    {21, "temperature (K)", "K", "TEMPERATURE (K)", {"KELVIN"}},
    {22, "index of refraction", "refractive-index", "INDEX OF REFRACTION", {"REFRACTIVEINDEX"}},
    {23, "extinction coefficient", "extinction", "EXTINCTION COEFFICIENT", {}},
    {24, "real", "real", "REAL", {}},
    {25, "imaginary", "imaginary", "IMAGINARY", {}},
    {26, "complex", "complex", "COMPLEX", {}},
    {128, "transmission", "transmittance", "TRANSMITTANCE", {"TRANSMISSION"}},
    {129, "reflectance", "reflectance", "REFLECTANCE", {}},
    {130, "arbitrary or single beam with valley peaks", "single-beam", "SINGLE BEAM", {}},
    {131, "emission", "emission", "EMISSION", {}},
};

// Null for a code without a row, such as 15 on either axis; callers must test for it.
template <std::size_t N>
const Unit* find(const Unit (&table)[N], std::uint8_t code) {
  for (const Unit& u : table)
    if (u.code == code) return &u;
  return nullptr;
}

// Tries all the words of one row before the next, so the first row wins where two share a word.
// "Wave Numbers" becomes "WAVENUMBERS" and meets a spelling of code 1.
template <std::size_t N>
const Unit* named(const Unit (&table)[N], std::string_view words) {
  const std::string w = recio::squeezed_upper(words);
  // Blank words name no unit, and would not even if a row were given an empty name.
  if (w.empty()) return nullptr;
  for (const Unit& u : table) {
    if (w == recio::squeezed_upper(u.name) || w == recio::squeezed_upper(u.short_name) ||
        w == recio::squeezed_upper(u.jcamp))
      return &u;
    for (std::string_view s : u.spellings)
      if (w == s) return &u;
  }
  return nullptr;
}

// Replaces both code and label, whatever they held. "nm" gives code 3 and no label, "Microns"
// gives code 2 and keeps "Microns" as the label, and "furlongs" gives no code and the label
// "furlongs".
template <std::size_t N>
void state(const Unit (&table)[N], std::optional<std::uint8_t>& code, std::string& label, std::string_view words) {
  // A copy, so that words may be a view of the very label that is overwritten below.
  const std::string w(recio::trim_blanks(words));
  const Unit* u = named(table, w);
  code = u ? std::optional<std::uint8_t>(u->code) : std::nullopt;
  // The name or short name in any case is the code alone: "NM" and "nm" are nanometres.
  const std::string upper = recio::upper(w);
  // Stricter than the match in named: blanks inside the words count here, and JCAMP-DX words or
  // other spellings do not qualify, so "1/CM" stays as the label beside code 1.
  const bool only_the_code = u && (upper == recio::upper(u->name) || upper == recio::upper(u->short_name));
  label = only_the_code ? std::string() : w;
}

// The member pointer picks which of the three names is read. A code without a row gives an empty
// view, which title relies on.
template <std::size_t N>
std::string_view field(const Unit (&table)[N], std::uint8_t code, std::string_view Unit::*which) {
  const Unit* u = find(table, code);
  return u ? u->*which : std::string_view();
}

// The function passed as name decides the axis. Code 0 without a label reads "arbitrary" for x but
// "arbitrary intensity" for y; a code without a row, such as 15, falls through to the last line.
std::string title(const std::string& label, const std::optional<std::uint8_t>& code, std::string_view (*name)(std::uint8_t)) {
  if (!label.empty()) return label;
  if (code && !name(*code).empty()) return std::string(name(*code));
  return "arbitrary";
}

}  // namespace

// These views point at string literals, so they stay valid for the whole run.
std::string_view x_unit_name(std::uint8_t code) { return field(kXUnits, code, &Unit::name); }
std::string_view y_unit_name(std::uint8_t code) { return field(kYUnits, code, &Unit::name); }
std::string_view x_unit_short_name(std::uint8_t code) { return field(kXUnits, code, &Unit::short_name); }
std::string_view y_unit_short_name(std::uint8_t code) { return field(kYUnits, code, &Unit::short_name); }
// Not reversible for code 13: its words are "1/CM", which x_unit_code reads as 1.
std::string_view x_unit_jcamp_words(std::uint8_t code) { return field(kXUnits, code, &Unit::jcamp); }
std::string_view y_unit_jcamp_words(std::uint8_t code) { return field(kYUnits, code, &Unit::jcamp); }

// Code 0 is an answer ("ARBITRARY UNITS") and differs from none, so test the optional and not its
// value.
std::optional<std::uint8_t> x_unit_code(std::string_view words) {
  const Unit* u = named(kXUnits, words);
  return u ? std::optional<std::uint8_t>(u->code) : std::nullopt;
}
// The same words can have another code here: "MILLIMETERS" is 8 for y and 29 for x.
std::optional<std::uint8_t> y_unit_code(std::string_view words) {
  const Unit* u = named(kYUnits, words);
  return u ? std::optional<std::uint8_t>(u->code) : std::nullopt;
}

void state_x_unit(Description& d, std::string_view words) { state(kXUnits, d.x_code, d.x_label, words); }
void state_y_unit(Description& d, std::string_view words) { state(kYUnits, d.y_code, d.y_label, words); }

std::string x_axis_title(const Description& d) { return title(d.x_label, d.x_code, x_unit_name); }
std::string y_axis_title(const Description& d) { return title(d.y_label, d.y_code, y_unit_name); }

}  // namespace spectrum
