#include "spectrum/even_axis.h"

#include <cmath>
#include <cstring>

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

namespace {

// X(I) of the exact even axis of n points from `first` over `span`. Binary64
// keeps the error far below a binary32 step; every IEEE machine computes the
// same value, since each operation is rounded as the standard says.
float exact_even_point(double first, double span, std::int32_t I, std::int32_t n) {
  return static_cast<float>(first + span * static_cast<double>(I - 1) / static_cast<double>(n - 1));
}

}  // namespace

void fill_exact_even_axis(recio::Runtime& rt, Spectrum& s) {
  const std::int32_t n = s.NPTS < s.capacity() ? s.NPTS : s.capacity();
  if (n < 1) return;
  s.reserve(n);
  rt.fp_checked([&] {
    // Computed whatever the count: with one or two points no point between
    // uses them, yet what they raise (a signalling NaN, infinity less
    // infinity) is the report, and a compiler that drops unused arithmetic
    // would drop it.
    volatile double first_held = s.XFIRST, span_held = static_cast<double>(s.XLAST) - first_held;
    const double first = first_held, span = span_held;
    s.x(1) = s.XFIRST;
    for (std::int32_t I = 2; I < n; ++I) s.x(I) = exact_even_point(first, span, I, s.NPTS);
    if (n > 1 && n == s.NPTS) s.x(n) = s.XLAST;
    return n;
  });
}

bool even_axis_gives_back(const Spectrum& s) {
  if (s.axis == Axis::Even) return true;
  const std::int32_t n = s.NPTS;
  if (n < 1 || !std::isfinite(s.x(1)) || !std::isfinite(s.x(n))) return false;
  const double first = s.x(1), span = static_cast<double>(s.x(n)) - first;
  for (std::int32_t I = 2; I < n; ++I) {
    const float e = exact_even_point(first, span, I, n), x = s.x(I);
    if (std::memcmp(&e, &x, sizeof e) != 0) return false;
  }
  return true;
}

bool is_even(const Spectrum& s) {
  if (s.axis == Axis::Even || s.NPTS <= 2) return true;
  const std::int32_t n = s.NPTS;
  double largest = 0.0;
  for (std::int32_t I = 1; I <= n; ++I) {
    const double x = s.x(I);
    if (!std::isfinite(x)) return false;
    largest = std::fmax(largest, std::fabs(x));
  }
  if (largest == 0.0) return true;
  // Binary64 is more than wide enough here: the rule compares differences of
  // binary32 values with steps of at least one binary32 spacing. The power of
  // ten is found by IEEE multiplications and divisions alone, so that every
  // machine draws the same line.
  double decade = 1.0;  // the power of ten of the largest abscissa's first digit
  while (decade * 10.0 <= largest) decade *= 10.0;
  while (decade > largest) decade /= 10.0;
  const double seventh = decade / 1e6;
  const double step = std::fmax(s.x_resolution, seventh);
  const double first = s.x(1), span = static_cast<double>(s.x(n)) - first;
  for (std::int32_t I = 2; I < n; ++I) {
    const double x = s.x(I);
    const double on_axis = first + span * static_cast<double>(I - 1) / static_cast<double>(n - 1);
    const double spacing = std::ldexp(1.0, std::ilogb(std::fmax(std::fabs(x), 1e-38)) - 23);
    if (std::fabs(x - on_axis) > step + 2 * spacing) return false;
  }
  return true;
}

}  // namespace spectrum
