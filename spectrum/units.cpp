/*
 * Turns unit codes into words and chooses the text of an axis title. Two constant tables, one for
 * x and one for y, pair codes with names, and a linear search reads them. The title functions try
 * the description's label, the name of its code and a fixed word in that order, so the result is
 * never empty.
 */
#include "spectrum/units.h"

namespace spectrum {
namespace {

struct UnitName {
  std::uint8_t code;
  std::string_view name;
};

// The code is stored with each name because the numbering has gaps: there is no entry for 15, so
// code 16 stands at index 15, and 255 follows 30.
constexpr UnitName kXUnits[] = {
    {0, "arbitrary"},          {1, "wavenumber (cm-1)"},   {2, "micrometres"},     {3, "nanometres"},
    {4, "seconds"},            {5, "minutes"},             {6, "hertz"},           {7, "kilohertz"},
    {8, "megahertz"},          {9, "mass (m/z)"},          {10, "ppm"},            {11, "days"},
    {12, "years"},             {13, "Raman shift (cm-1)"}, {14, "electron volts"}, {16, "diode number"},
    {17, "channel"},           {18, "degrees"},            {19, "temperature (F)"}, {20, "temperature (C)"},
    {21, "temperature (K)"},   {22, "data points"},        {23, "milliseconds"},   {24, "microseconds"},
    {25, "nanoseconds"},       {26, "gigahertz"},          {27, "centimetres"},    {28, "metres"},
    {29, "millimetres"},       {30, "hours"},              {255, "double interferogram"},
};

constexpr UnitName kYUnits[] = {
    {0, "arbitrary intensity"}, {1, "interferogram"},     {2, "absorbance"},       {3, "Kubelka-Munk"},
    {4, "counts"},              {5, "volts"},             {6, "degrees"},          {7, "milliamps"},
    {8, "millimetres"},         {9, "millivolts"},        {10, "log(1/R)"},        {11, "percent"},
    {12, "intensity"},          {13, "relative intensity"}, {14, "energy"},        {16, "decibel"},
    {19, "temperature (F)"},    {20, "temperature (C)"},  {21, "temperature (K)"}, {22, "index of refraction"},
    {23, "extinction coefficient"}, {24, "real"},          {25, "imaginary"},       {26, "complex"},
    {128, "transmission"},      {129, "reflectance"},     {130, "arbitrary or single beam with valley peaks"},
    {131, "emission"},
};

template <std::size_t N>
std::string_view lookup(const UnitName (&table)[N], std::uint8_t code) {
  for (const UnitName& u : table)
    if (u.code == code) return u.name;
  // An empty name marks an unknown code, and title() depends on this to fall through to its
  // default: x code 15 with no label gives "arbitrary".
  return {};
}

std::string title(const std::string& label, const std::optional<std::uint8_t>& code, std::string_view (*name)(std::uint8_t)) {
  if (!label.empty()) return label;
  // The code is tested before it is dereferenced, since a description may carry none.
  if (code && !name(*code).empty()) return std::string(name(*code));
  return "arbitrary";
}

}  // namespace

std::string_view x_unit_name(std::uint8_t code) { return lookup(kXUnits, code); }
std::string_view y_unit_name(std::uint8_t code) { return lookup(kYUnits, code); }

std::string x_axis_title(const Description& d) { return title(d.x_label, d.x_code, x_unit_name); }
std::string y_axis_title(const Description& d) { return title(d.y_label, d.y_code, y_unit_name); }

}  // namespace spectrum
