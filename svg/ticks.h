// Ticks at round values for one axis: multiples of a step of 1, 2 or 5 x 10^k,
// the smallest such step whose labels stay apart, every label a number of at
// most six significant digits.
#pragma once

#include <string>
#include <vector>

#include "svg/mapping.h"

namespace svg {

struct Tick {
  double value;      // where it stands on the axis
  float label;       // the number its label shows: value / 10^exponent, rounded once
  std::string text;  // the label as the picture writes it
};

struct AxisTicks {
  std::vector<Tick> ticks;
  // Labels show the values divided by 10^exponent (a multiple of 3) when the
  // values are 10^5 or more or the step below 10^-3; the axis title says so.
  int exponent = 0;
};

enum class Along { Horizontal, Vertical };

// The ticks of the axis `m`, whose labels are `font` pixels high: labels of a
// horizontal axis are centred on their ticks and need their estimated widths
// plus one em between them, labels of a vertical axis one and a half ems.
AxisTicks choose_ticks(const Mapping& m, Along along, double font);

}  // namespace svg
