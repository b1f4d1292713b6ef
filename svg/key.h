// What tells the spectra of one plot apart: their colours, and beside the
// plot a legend or a colour bar that names them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "spectrum/spectrum.h"
#include "svg/mapping.h"
#include "svg/ticks.h"

namespace svg {

// Up to this many spectra are named one by one in a legend.
constexpr int kLegendMost = 10;

// The room beside the plot, from its right edge: a gap, then the legend's
// sample line and its gap before the text, or the bar, its tick marks and
// the gap before the labels; then the labels, the gap before the bar's
// rotated title, and the edge of the picture.
constexpr double kKeyGap = 14, kSample = 20, kSampleGap = 6;
constexpr double kBarWidth = 14, kBarMark = 5, kBarLabelGap = 4, kBarTitleGap = 8, kKeyEdge = 10;

struct Key {
  enum Kind { None, Legend, Bar } kind = None;
  std::vector<std::string> colours;  // each spectrum's, in file order
  // The legend: a line a spectrum, as XML text.
  std::vector<std::string> entries;
  // The colour bar: the values along it (the largest at the top, over the
  // plot's height), its ticks, its title as XML text.
  Mapping bar;
  AxisTicks bar_ticks;
  std::string bar_title;
  double widest = 0;  // the widest text of the legend, or label of the bar, in pixels
  int width = 0;  // the pixels it needs right of the plot (a bar of wide labels may need more than a third)
};

// One spectrum: its own colour and no key. Two to ten: a colour of their
// own each and a legend that names each by its Z value and unit when their
// Z values tell them apart (all finite, no two equal), else by its number.
// More: colours along the ramp by Z when the Z values are finite and not all
// equal, else by number, and a colour bar of that ramp, labelled with those
// values. The plot's rectangle begins `plot_top` pixels down and is
// `plot_height` pixels high; a legend's texts are cut so that it takes at
// most a third of the picture's `width`.
Key plan_key(std::span<const spectrum::Spectrum> spectra, int plot_top, int plot_height, int width);

}  // namespace svg
