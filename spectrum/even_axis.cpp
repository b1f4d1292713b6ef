#include "spectrum/even_axis.h"


namespace spectrum {

float axis_spacing(recio::Runtime& rt, float XFIRST, float XLAST, std::int64_t count) {
  if (count == 1) return 0.0f;
  return rt.fp_checked([&] {
    return static_cast<float>((static_cast<long double>(XFIRST) - XLAST) / static_cast<long double>(count - 1));
  });
}

float axis_point(recio::Runtime& rt, float XFIRST, float DX, std::int64_t I) {
  return rt.fp_checked([&] { return static_cast<float>(XFIRST - static_cast<long double>(I - 1) * DX); });
}

void rebuild_even_axis(recio::Runtime& rt, Spectrum& s) {
  const float DX = axis_spacing(rt, s.XFIRST, s.XLAST, s.NPTS);
  // The whole axis is one computation: nothing happens between its points.
  rt.fp_checked([&] {
    for (std::int32_t I = 1; I <= s.NPTS && I <= s.capacity(); ++I)
      s.x(I) = static_cast<float>(s.XFIRST - static_cast<long double>(I - 1) * DX);
    return s.NPTS;
  });
}

}  // namespace spectrum
