// A picture of spectra as a plain SVG 1.1 file: each spectrum one line over
// the common ranges, axes with ticks at round values, axis titles from the
// units, the title above. No script, no style sheet, no external reference;
// text records end as the record layer ends them.
#pragma once

#include <span>
#include <string>

#include "recio/runtime.h"
#include "spectrum/spectrum.h"

namespace svg {

// The sizes a picture may have; others are taken to the nearest of them.
constexpr int kMinSize = 200;
constexpr int kMaxSize = 20000;
constexpr int kDefaultWidth = 800, kDefaultHeight = 500;

struct SvgOptions {
  int width = kDefaultWidth;  // pixels
  int height = kDefaultHeight;
  // The title when the first spectrum has none (no memo, no title): the
  // input's file name, say. Any bytes.
  std::string title;
};

// Writes the picture of the spectra, in file order, to `unit`, which the
// caller has opened for writing and closes. No spectrum, or none with a
// drawable point, gives the axes alone.
void write_svg(recio::Runtime& rt, int unit, std::span<const spectrum::Spectrum> spectra, const SvgOptions& o);

}  // namespace svg
