/*
 * Chooses by the number of spectra how they are told apart, and measures the room that takes. Each
 * branch of plan_key fills one Key with colours in the order of the spectra, its texts, and a
 * width summed from the same constants that describe the layout. The bar needs the plot's top and
 * height first, because its ticks, and so its width, depend on them.
 */
#include "svg/key.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "spectrum/series.h"
#include "svg/colours.h"
#include "svg/plot_frame.h"
#include "svg/text_width.h"
#include "svg/xml_text.h"

namespace svg {
namespace {

using spectrum::z_unit;

Key legend(std::span<const spectrum::Spectrum> spectra, int width) {
  Key k;
  k.kind = Key::Legend;
  const std::vector<std::string> names = spectrum::series_names(spectra);
  // A third of the picture less the fixed parts, in ems: 640 pixels leave about 13.6, and from 726
  // the limit of 16 holds.
  const double most_em = std::min(16.0, (width / 3.0 - kKeyGap - kSample - kSampleGap - kKeyEdge) / kLabelFont);
  for (std::size_t i = 0; i < names.size(); ++i) {
    k.widest = std::max(k.widest, std::min(text_width_em(names[i]), most_em) * kLabelFont);
    // Colours do not repeat, as kLegendMost does not exceed kOwnColours.
    k.colours.emplace_back(own_colour(static_cast<int>(i)));
    k.entries.push_back(xml_text(names[i], most_em));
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
  // Numbers 1 to n keep hi - lo above zero for the division below, since a bar has more than ten
  // spectra.
  if (!by_z) lo = 1, hi = static_cast<double>(spectra.size());
  int number = 0;
  for (const spectrum::Spectrum& s : spectra) {
    const double v = by_z ? s.description.z : ++number;
    k.colours.push_back(ramp_colour((v - lo) / (hi - lo)));
  }
  k.bar = {hi, lo, static_cast<double>(plot_top), static_cast<double>(plot_height)};
  k.bar_ticks = choose_ticks(k.bar, Along::Vertical, kLabelFont);
  // The first spectrum's unit stands for all.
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
  // One spectrum keeps kind None and width 0; none at all has no colour either.
  Key k;
  if (!spectra.empty()) k.colours.emplace_back(own_colour(0));
  return k;
}

}  // namespace svg
