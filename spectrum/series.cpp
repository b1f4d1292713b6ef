/*
 * Names the spectra of one file for display. The choice between Z values and running numbers is
 * made once for the whole list, so the two styles never mix.
 */
#include "spectrum/series.h"

#include <cmath>

#include "recio/shortest.h"
#include "spectrum/units.h"

namespace spectrum {

std::string_view z_unit(const Description& d) {
  // Code 0 counts as no unit, like an absent code.
  if (!d.z_code || *d.z_code == 0) return {};
  return x_unit_name(*d.z_code);
}

bool told_apart_by_z(std::span<const Spectrum> spectra) {
  for (std::size_t i = 0; i < spectra.size(); ++i) {
    if (!std::isfinite(spectra[i].description.z)) return false;
    // Each value is compared with those before it, so the cost grows with the square of the count.
    for (std::size_t j = 0; j < i; ++j)
      if (spectra[j].description.z == spectra[i].description.z) return false;
  }
  return true;
}

std::vector<std::string> series_names(std::span<const Spectrum> spectra) {
  const bool by_z = told_apart_by_z(spectra);
  std::vector<std::string> names;
  names.reserve(spectra.size());
  for (const Spectrum& s : spectra) {
    if (!by_z) {
      names.push_back("spectrum " + std::to_string(names.size() + 1));
      continue;
    }
    const std::string z = recio::shortest_text(s.description.z);
    const std::string_view unit = z_unit(s.description);
    names.push_back(unit.empty() ? "Z = " + z : z + " " + std::string(unit));
  }
  return names;
}

}  // namespace spectrum
