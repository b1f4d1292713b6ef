// The line of one spectrum in pixels, or its sticks. A spectrum of no more
// points than the plot has pixel columns is drawn point by point in file
// order; a larger one is reduced in one pass to the smallest and the largest
// ordinate of each column (in the order the file gives them, at the column's
// centre), so that no peak is lost and the picture stays small: at most two
// vertices a column.
#pragma once

#include <vector>

#include "spectrum/spectrum.h"
#include "svg/plot_frame.h"

namespace svg {

struct Vertex {
  float x, y;  // pixels, each the nearest tenth
};

// A piece of the line without a break.
using Subpath = std::vector<Vertex>;

// The pieces of the line. A point whose abscissa or ordinate is a NaN or an
// infinity breaks it. When the spectrum is reduced, the break falls in the
// column of such a point (of the point before, for an undrawable abscissa):
// before the column's vertices, between them or after them, as the file
// orders the points. Columns run in the order the file visits them (its
// first and last drawable point tell).
std::vector<Subpath> trace(const spectrum::Spectrum& s, const PlotFrame& f);

// The sticks of a spectrum of peaks, each a piece of two vertices: one a
// drawable point, in file order, when the spectrum has no more points than
// the plot has columns; else one a column that holds any, from zero to its
// largest ordinate (to its smallest when all are below zero, from the
// smallest to the largest when they lie on both sides), in the order of the
// columns from the left.
std::vector<Subpath> sticks(const spectrum::Spectrum& s, const PlotFrame& f);

}  // namespace svg
