// Where everything stands in the picture: the plot's rectangle inside the
// margins, the axes over the common ranges of every spectrum, their ticks.
#pragma once

#include <cstdint>
#include <span>

#include "spectrum/spectrum.h"
#include "svg/mapping.h"
#include "svg/ticks.h"

namespace svg {

// Font sizes in pixels: tick labels, axis titles, the title.
constexpr double kLabelFont = 12;
constexpr double kAxisTitleFont = 13;
constexpr double kTitleFont = 15;

// Room around the plot: the title above, tick labels and the axis title
// below, half a label to the right (more when a key stands there); on the
// left it is measured from the labels.
constexpr int kMarginTop = 36;
constexpr int kMarginBottom = 52;
constexpr int kMarginRight = 30;

struct PlotFrame {
  int width = 0, height = 0;  // the picture
  // The plot's rectangle; its width in whole pixels is the number of columns
  // a large spectrum is reduced to.
  int left = 0, top = 0, plot_width = 0, plot_height = 0;
  Mapping x, y;  // x from left to right, y from top to bottom
  AxisTicks x_ticks, y_ticks;
};

// The points of a spectrum that are drawn: NPTS, but none beyond its capacity.
std::int32_t drawn_points(const spectrum::Spectrum& s);

// The frame of a picture of width x height pixels. The abscissae span the
// drawable points (finite abscissa and ordinate) of every spectrum, the
// ordinates too with a twentieth of their range free above and below; a
// range of one value is widened by a twentieth of it (by 1 around 0), no
// drawable point at all gives 0 to 1. With sticks the ordinates reach zero
// and the abscissae have a fortieth of their range free on either side.
// Wavenumbers and NMR abscissae fall from left to right, other named units
// rise, and an abscissa without a unit runs the way the first spectrum's
// does (its first point on the left). `right` pixels stay free to the right
// of the plot.
PlotFrame frame_plot(std::span<const spectrum::Spectrum> spectra, int width, int height, int right = kMarginRight);

}  // namespace svg
