/*
 * Translates between the words of JCAMP-DX header records and the numeric codes, technique and
 * date of a spectrum description. One table per axis serves both directions: reading matches any
 * listed spelling, writing takes the single written form. Words that match nothing give no code,
 * technique 0 or an empty text, and a date that cannot be read gives a default Date, so callers
 * get no error status. Dates are range-checked before a time of day is added to them.
 */
#include "jcamp/description.h"

#include <string>
#include <vector>

#include "jcamp/labels.h"
#include "recio/value_parse.h"

namespace jcamp {
namespace {

// The read spellings are compared whole with the output of squeezed_upper, so an entry in any
// other form would never match.
struct UnitWords {
  std::uint8_t code;
  std::string_view written;                  // what the writer puts, "" for none
  std::initializer_list<std::string_view> read;  // upper case, without blanks
};

// Codes as the SPC format lists them.
const UnitWords kXUnits[] = {
    {0, "ARBITRARY UNITS", {"ARBITRARYUNITS", "ARBITRARY"}},
    {1, "1/CM", {"1/CM", "CM-1", "CM^-1", "CM**-1", "WAVENUMBERS", "WAVENUMBER", "WAVENUMBERS(CM-1)"}},
    {2, "MICROMETERS", {"MICROMETERS", "MICROMETER", "MICRONS", "UM"}},
    {3, "NANOMETERS", {"NANOMETERS", "NANOMETER", "NM"}},
    {4, "SECONDS", {"SECONDS", "SECOND", "SEC", "S"}},
    {5, "MINUTES", {"MINUTES", "MINUTE", "MIN"}},
    {6, "HZ", {"HZ", "HERTZ"}},
    {7, "KHZ", {"KHZ", "KILOHERTZ"}},
    {8, "MHZ", {"MHZ", "MEGAHERTZ"}},
    {9, "M/Z", {"M/Z", "MASS/CHARGE"}},
    {10, "PPM", {"PPM"}},
    {11, "DAYS", {"DAYS"}},
    {12, "YEARS", {"YEARS"}},
    {13, "1/CM", {}},  // Raman shift: 1/CM under a Raman DATA TYPE
    {14, "EV", {"EV", "ELECTRONVOLTS"}},
    {18, "DEGREES", {"DEGREES"}},
    {22, "POINTS", {"POINTS", "DATAPOINTS"}},
    {23, "MILLISECONDS", {"MILLISECONDS", "MS"}},
    {24, "MICROSECONDS", {"MICROSECONDS", "US"}},
    {25, "NANOSECONDS", {"NANOSECONDS", "NS"}},
    {26, "GHZ", {"GHZ", "GIGAHERTZ"}},
    {27, "CENTIMETERS", {"CENTIMETERS", "CM"}},
    {28, "METERS", {"METERS", "M"}},
    {29, "MILLIMETERS", {"MILLIMETERS", "MM"}},
    {30, "HOURS", {"HOURS"}},
};

// Some spellings stand in both tables under different codes: MILLIMETERS is 8 here but 29 on the x
// axis, and DEGREES is 6 here but 18 there. A lookup must therefore use the table of its own axis.
const UnitWords kYUnits[] = {
    {0, "ARBITRARY UNITS", {"ARBITRARYUNITS", "ARBITRARY"}},
    {1, "INTERFEROGRAM", {"INTERFEROGRAM"}},
    {2, "ABSORBANCE", {"ABSORBANCE"}},
    {3, "KUBELKA-MUNK", {"KUBELKA-MUNK", "KUBELKAMUNK"}},
    {4, "COUNTS", {"COUNTS"}},
    {5, "VOLTS", {"VOLTS", "V"}},
    {6, "DEGREES", {"DEGREES"}},
    {7, "MILLIAMPS", {"MILLIAMPS", "MA"}},
    {8, "MILLIMETERS", {"MILLIMETERS", "MM"}},
    {9, "MILLIVOLTS", {"MILLIVOLTS", "MV"}},
    {10, "LOG(1/R)", {"LOG(1/R)"}},
    {11, "PERCENT", {"PERCENT", "%"}},
    {12, "INTENSITY", {"INTENSITY"}},
    {13, "RELATIVE INTENSITY", {"RELATIVEINTENSITY", "RELATIVEABUNDANCE"}},
    {14, "ENERGY", {"ENERGY"}},
    {16, "DECIBEL", {"DECIBEL", "DB"}},
    {128, "TRANSMITTANCE", {"TRANSMITTANCE", "TRANSMISSION"}},
    {129, "REFLECTANCE", {"REFLECTANCE"}},
    {131, "EMISSION", {"EMISSION"}},
};

template <std::size_t N>
std::optional<std::uint8_t> code_of(const UnitWords (&table)[N], std::string_view words) {
  const std::string u = squeezed_upper(words);
  // The first entry with an equal spelling wins. Code 13 lists no spellings, so 1/CM reads as code
  // 1; only the data type can tell a Raman shift.
  for (const UnitWords& w : table)
    for (std::string_view r : w.read)
      if (r == u) return w.code;
  return std::nullopt;
}

// The view returned points at a string literal of the table, so it stays valid for the whole run.
// A code without an entry, such as 15 on either axis, gives an empty view.
template <std::size_t N>
std::string_view words_of(const UnitWords (&table)[N], std::uint8_t code) {
  for (const UnitWords& w : table)
    if (w.code == code) return w.written;
  return {};
}

bool contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// The numbers of a date or time text, in order: runs of digits, each read
// by the record layer's integer reader.
std::vector<std::int32_t> numbers_in(std::string_view s, std::vector<std::size_t>* widths = nullptr) {
  std::vector<std::int32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] < '0' || s[i] > '9') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    std::int32_t v = 0;
    // Nine digits always fit an int32. A longer run, or one parse_integer reports as failed,
    // becomes -1 instead of being skipped, so later numbers keep their positions and the range
    // checks turn it down.
    if (j - i > 9 || recio::parse_integer(s.substr(i, j - i), v)) v = -1;
    out.push_back(v);
    // The width counts leading zeros ("05" is 2), which lets date_of recognise a four-digit year
    // by its length.
    if (widths) widths->push_back(j - i);
    i = j;
  }
  return out;
}

void set_time(std::string_view time, spectrum::Date& d) {
  const std::vector<std::int32_t> t = numbers_in(time);
  // Only the first two numbers count: "14:05:30" sets 14 and 5. If either is out of range, both
  // fields of d stay as they were.
  if (t.size() >= 2 && t[0] >= 0 && t[0] < 24 && t[1] >= 0 && t[1] < 60) {
    d.hour = static_cast<std::uint8_t>(t[0]);
    d.minute = static_cast<std::uint8_t>(t[1]);
  }
}

spectrum::Date checked(std::int32_t year, std::int32_t month, std::int32_t day) {
  // These ranges also ensure that the narrowing casts below lose nothing.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return {};
  spectrum::Date d;
  d.year = static_cast<std::uint16_t>(year);
  d.month = static_cast<std::uint8_t>(month);
  d.day = static_cast<std::uint8_t>(day);
  return d;
}

}  // namespace

std::optional<std::uint8_t> x_unit_code(std::string_view words) { return code_of(kXUnits, words); }
std::optional<std::uint8_t> y_unit_code(std::string_view words) { return code_of(kYUnits, words); }
std::string_view x_unit_words(std::uint8_t code) { return words_of(kXUnits, code); }
std::string_view y_unit_words(std::uint8_t code) { return words_of(kYUnits, code); }

std::uint8_t technique_of(std::string_view data_type) {
  const std::string u = upper(data_type);
  // The order matters, as the tests look for substrings: "NEAR INFRARED" also contains "INFRARED",
  // and "GAS CHROMATOGRAM" contains "CHROMATOGRAM", so the longer name has to be tried first.
  if (contains(u, "NEAR INFRARED") || contains(u, "NIR")) return 5;
  if (contains(u, "INFRARED")) return 4;
  if (contains(u, "RAMAN")) return 11;
  if (contains(u, "UV") || contains(u, "VIS")) return 7;
  if (contains(u, "MASS")) return 9;
  if (contains(u, "NMR")) return 10;
  if (contains(u, "FLUORESCENCE")) return 12;
  if (contains(u, "X-RAY") || contains(u, "XRAY")) return 8;
  if (contains(u, "GAS CHROMATOGRAM")) return 1;
  if (contains(u, "CHROMATOGRAM")) return 2;
  return 0;
}

std::string_view data_type_of(const spectrum::Description& d) {
  // An absent x code becomes -1, which matches no case. Raman is decided first, then the
  // technique, and the x unit only when the technique names no type: technique 0 with x code 3
  // gives UV/VIS SPECTRUM.
  const int x = d.x_code ? *d.x_code : -1;
  if (x == 13 || d.technique == 11) return "RAMAN SPECTRUM";
  switch (d.technique) {
    case 4: case 5: return "INFRARED SPECTRUM";
    case 7: return "UV/VIS SPECTRUM";
    case 9: return "MASS SPECTRUM";
    case 10: return "NMR SPECTRUM";
    case 12: return "FLUORESCENCE SPECTRUM";
    default: break;
  }
  switch (x) {
    case 1: return "INFRARED SPECTRUM";
    case 3: return "UV/VIS SPECTRUM";
    case 9: return "MASS SPECTRUM";
    case 6: case 10: return "NMR SPECTRUM";
    default: return "SPECTRUM";
  }
}

spectrum::Date date_of(std::string_view date, std::string_view time) {
  std::vector<std::size_t> w;
  const std::vector<std::int32_t> n = numbers_in(date, &w);
  if (n.size() < 3) return {};
  spectrum::Date d;
  // Digit counts, not values, pick the order, and the month is the middle number in each form.
  // Two-digit years from 50 up fall in the 1900s: 99/12/31 is 1999, 49/12/31 is 2049. Other widths
  // leave d at its default.
  if (w[0] == 4) d = checked(n[0], n[1], n[2]);        // YYYY/MM/DD
  else if (w[2] == 4) d = checked(n[2], n[1], n[0]);   // DD/MM/YYYY
  else if (w[0] <= 2 && w[2] <= 2) d = checked(n[0] < 0 ? -1 : n[0] >= 50 ? 1900 + n[0] : 2000 + n[0], n[1], n[2]);  // YY/MM/DD
  if (d.known()) set_time(time, d);
  return d;
}

spectrum::Date long_date_of(std::string_view long_date) {
  std::vector<std::size_t> w;
  const std::vector<std::int32_t> n = numbers_in(long_date, &w);
  // Only a year-first date with four year digits is accepted here.
  if (n.size() < 3 || w[0] != 4) return {};
  spectrum::Date d = checked(n[0], n[1], n[2]);
  // The time comes from the fourth and fifth numbers of the same text: "2024/03/05 14:07" gives 14
  // and 7. A missing or out-of-range time still leaves the date usable.
  if (d.known() && n.size() >= 5 && n[3] >= 0 && n[3] < 24 && n[4] >= 0 && n[4] < 60) {
    d.hour = static_cast<std::uint8_t>(n[3]);
    d.minute = static_cast<std::uint8_t>(n[4]);
  }
  return d;
}

}  // namespace jcamp
