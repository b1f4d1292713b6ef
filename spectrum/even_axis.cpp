#include "spectrum/even_axis.h"

#include <optional>

#include "recio/extended.h"

namespace spectrum {
namespace {

using recio::Extended;

// X(I) before it is stored: (I - 1) x DX, then XFIRST less that, each
// rounded to a 64-bit significand.
Extended point(float XFIRST, float DX, std::int64_t I) {
  return Extended::of(XFIRST) - Extended::of(I - 1) * Extended::of(DX);
}

// The binary32 value of an expression; what it raised is the math report.
float stored(recio::Runtime& rt, const Extended& x) {
  float f = 0.0f;
  if (auto c = x.store(f)) rt.math_fatal(*c);
  return f;
}

}  // namespace

float axis_spacing(recio::Runtime& rt, float XFIRST, float XLAST, std::int64_t count) {
  if (count == 1) return 0.0f;
  return stored(rt, (Extended::of(XFIRST) - Extended::of(XLAST)) / Extended::of(count - 1));
}

float axis_point(recio::Runtime& rt, float XFIRST, float DX, std::int64_t I) {
  return stored(rt, point(XFIRST, DX, I));
}

void rebuild_even_axis(recio::Runtime& rt, Spectrum& s) {
  const float DX = axis_spacing(rt, s.XFIRST, s.XLAST, s.NPTS);
  // The whole axis is one computation: its points are all stored, and then
  // the first condition that any of them raised ends the run.
  std::optional<recio::MathCondition> raised;
  for (std::int32_t I = 1; I <= s.NPTS && I <= s.capacity(); ++I) {
    const auto c = point(s.XFIRST, DX, I).store(s.x(I));
    if (c && (!raised || *c < *raised)) raised = c;
  }
  if (raised) rt.math_fatal(*raised);
}

void fill_exact_even_axis(recio::Runtime& rt, Spectrum& s) {
  const std::int32_t n = s.NPTS < s.capacity() ? s.NPTS : s.capacity();
  if (n < 1) return;
  s.reserve(n);
  rt.fp_checked([&] {
    const double first = s.XFIRST, span = static_cast<double>(s.XLAST) - first;
    s.x(1) = s.XFIRST;
    for (std::int32_t I = 2; I < n; ++I)
      s.x(I) = static_cast<float>(first + span * static_cast<double>(I - 1) / static_cast<double>(s.NPTS - 1));
    if (n > 1 && n == s.NPTS) s.x(n) = s.XLAST;
    return n;
  });
}

}  // namespace spectrum
