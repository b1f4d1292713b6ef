// Values to pixels along one axis of the plot. Pixel positions are computed
// in binary64: they only place marks on the picture, and with IEEE arithmetic
// (no contraction) they are the same on every machine, so the same picture is
// written everywhere.
#pragma once

#include <cmath>

namespace svg {

struct Mapping {
  double start_value = 0.0;  // the value at the first pixel (the left or the top)
  double end_value = 1.0;    // the value at the last
  double start = 0.0;        // the first pixel
  double length = 1.0;       // pixels from the first to the last

  double pixel(double v) const { return start + (v - start_value) * (length / (end_value - start_value)); }
  // Pixels per unit of value, negative for an axis that runs down in value.
  double scale() const { return length / (end_value - start_value); }
  double low() const { return start_value < end_value ? start_value : end_value; }
  double high() const { return start_value < end_value ? end_value : start_value; }
};

// A pixel coordinate with one decimal, as the picture writes it: the nearest
// tenth, rounded once into binary32 (k / 10 of an integer k below 2^24), so
// that the shortest decimal of that value is the tenth itself.
inline float tenth(double pixel) { return static_cast<float>(std::llround(pixel * 10.0)) / 10.0f; }

}  // namespace svg
