// The evenly spaced axis that the Y and SPC readers rebuild from a first and a
// last abscissa and a point count. The arithmetic runs on 64-bit significands
// and each result is rounded once, when it is stored; invalid operation and
// overflow end the program.
#pragma once

#include <cstdint>

#include "recio/fp_policy.h"

namespace columns {

// DX = (XFIRST - XLAST) / (count - 1); a single point needs no spacing.
inline float axis_spacing(float XFIRST, float XLAST, std::int64_t count) {
  recio::fp_clear();
  float DX = 0.0f;
  if (count != 1) DX = static_cast<float>((static_cast<long double>(XFIRST) - XLAST) / static_cast<long double>(count - 1));
  recio::fp_check();
  return DX;
}

// X(I) = XFIRST - (I - 1) x DX.
inline float axis_point(float XFIRST, float DX, std::int64_t I) {
  float x = static_cast<float>(XFIRST - static_cast<long double>(I - 1) * DX);
  recio::fp_check();
  return x;
}

}  // namespace columns
