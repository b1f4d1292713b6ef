#include "svg/key.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "recio/shortest.h"
#include "spectrum/units.h"
#include "svg/colours.h"
#include "svg/plot_frame.h"
#include "svg/text_width.h"
#include "svg/xml_text.h"

namespace svg {
namespace {

// The name of the Z values' unit; empty when the file names none.
std::string_view z_unit(const spectrum::Description& d) {
  if (!d.z_code || *d.z_code == 0) return {};
  return spectrum::x_unit_name(*d.z_code);
}

// Whether the Z values name the spectra: every one finite, no two equal.
bool told_apart_by_z(std::span<const spectrum::Spectrum> spectra) {
  for (std::size_t i = 0; i < spectra.size(); ++i) {
    if (!std::isfinite(spectra[i].description.z)) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (spectra[j].description.z == spectra[i].description.z) return false;
  }
  return true;
}

// "1.5 minutes", "Z = 1.5", or "spectrum 3".
std::string entry_of(const spectrum::Spectrum& s, int number, bool by_z) {
  if (!by_z) return "spectrum " + std::to_string(number);
  const std::string z = recio::shortest_text(s.description.z);
  const std::string_view unit = z_unit(s.description);
  return unit.empty() ? "Z = " + z : z + " " + std::string(unit);
}

Key legend(std::span<const spectrum::Spectrum> spectra, int width) {
  Key k;
  k.kind = Key::Legend;
  const bool by_z = told_apart_by_z(spectra);
  const double most_em = std::min(16.0, (width / 3.0 - kKeyGap - kSample - kSampleGap - kKeyEdge) / kLabelFont);
  int number = 0;
  for (const spectrum::Spectrum& s : spectra) {
    const std::string text = entry_of(s, ++number, by_z);
    k.widest = std::max(k.widest, std::min(text_width_em(text), most_em) * kLabelFont);
    k.colours.emplace_back(own_colour(number - 1));
    k.entries.push_back(xml_text(text, most_em));
  }
  k.width = static_cast<int>(std::ceil(kKeyGap + kSample + kSampleGap + k.widest + kKeyEdge));
  return k;
}

Key bar(std::span<const spectrum::Spectrum> spectra, int plot_top, int plot_height) {
  Key k;
  k.kind = Key::Bar;
  double lo = INFINITY, hi = -INFINITY;
  bool finite = true;
  for (const spectrum::Spectrum& s : spectra) {
    finite = finite && std::isfinite(s.description.z);
    lo = std::min(lo, static_cast<double>(s.description.z));
    hi = std::max(hi, static_cast<double>(s.description.z));
  }
  const bool by_z = finite && lo < hi;
  if (!by_z) lo = 1, hi = static_cast<double>(spectra.size());
  int number = 0;
  for (const spectrum::Spectrum& s : spectra) {
    const double v = by_z ? s.description.z : ++number;
    k.colours.push_back(ramp_colour((v - lo) / (hi - lo)));
  }
  k.bar = {hi, lo, static_cast<double>(plot_top), static_cast<double>(plot_height)};
  k.bar_ticks = choose_ticks(k.bar, Along::Vertical, kLabelFont);
  const std::string_view unit = z_unit(spectra.front().description);
  const std::string title = !by_z ? "spectrum" : unit.empty() ? "Z" : std::string(unit);
  k.bar_title = xml_text(title, plot_height / kAxisTitleFont);
  for (const Tick& t : k.bar_ticks.ticks) k.widest = std::max(k.widest, text_width_em(t.text) * kLabelFont);
  k.width = static_cast<int>(
      std::ceil(kKeyGap + kBarWidth + kBarMark + kBarLabelGap + k.widest + kBarTitleGap + kAxisTitleFont + kKeyEdge));
  return k;
}

}  // namespace

Key plan_key(std::span<const spectrum::Spectrum> spectra, int plot_top, int plot_height, int width) {
  if (spectra.size() > static_cast<std::size_t>(kLegendMost)) return bar(spectra, plot_top, plot_height);
  if (spectra.size() > 1) return legend(spectra, width);
  Key k;
  if (!spectra.empty()) k.colours.emplace_back(own_colour(0));
  return k;
}

}  // namespace svg
