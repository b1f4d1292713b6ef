#include "svg/plot_frame.h"

#include <cmath>

#include "svg/axis_direction.h"
#include "svg/text_width.h"

namespace svg {
namespace {

constexpr double kTick = 5;  // the length of a tick mark

// The smallest and largest values seen; empty while lo > hi.
struct Extent {
  double lo = INFINITY, hi = -INFINITY;
  void take(float v) {
    lo = std::fmin(lo, v);
    hi = std::fmax(hi, v);
  }
  bool empty() const { return lo > hi; }
};

struct Range {
  double lo, hi;
};

Range widened(const Extent& e) {
  if (e.empty()) return {0.0, 1.0};
  if (e.lo < e.hi) return {e.lo, e.hi};
  const double half = e.lo == 0.0 ? 1.0 : std::fabs(e.lo) / 20;
  return {e.lo - half, e.hi + half};
}

// Wavenumbers and NMR shifts fall; every other unit rises, and so does one
// nobody stated, drawn as arbitrary.
bool falling(std::span<const spectrum::Spectrum> spectra) {
  if (spectra.empty()) return false;
  const spectrum::Spectrum& s = spectra.front();
  return wavenumber_axis(s.description) || nmr_axis(s.description);
}

double widest(const AxisTicks& t) {
  double w = 0.0;
  for (const Tick& k : t.ticks) w = std::fmax(w, text_width_em(k.text) * kLabelFont);
  return w;
}

}  // namespace

std::int32_t drawn_points(const spectrum::Spectrum& s) {
  const std::int32_t n = s.NPTS < s.capacity() ? s.NPTS : s.capacity();
  return n > 0 ? n : 0;
}

PlotFrame frame_plot(std::span<const spectrum::Spectrum> spectra, int width, int height, int right) {
  Extent xs, ys;
  bool sticks = false;
  for (const spectrum::Spectrum& s : spectra) {
    sticks = sticks || s.description.peaks;
    for (std::int32_t I = 1, n = drawn_points(s); I <= n; ++I) {
      const float x = s.x(I), y = s.y(I);
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      xs.take(x);
      ys.take(y);
    }
  }
  if (sticks && !ys.empty()) ys.take(0.0f);
  Range xr = widened(xs);
  if (sticks) {  // room beside the outermost sticks, which the frame would hide
    const double beside = (xr.hi - xr.lo) / 40;
    xr = {xr.lo - beside, xr.hi + beside};
  }
  Range yr = widened(ys);
  const double pad = (yr.hi - yr.lo) / 20;
  yr = {yr.lo - pad, yr.hi + pad};

  PlotFrame f;
  f.width = width;
  f.height = height;
  f.top = kMarginTop;
  f.plot_height = height - kMarginTop - kMarginBottom;
  f.y = {yr.hi, yr.lo, static_cast<double>(f.top), static_cast<double>(f.plot_height)};
  f.y_ticks = choose_ticks(f.y, Along::Vertical, kLabelFont);

  // The rotated axis title, the labels, their gap and the tick marks.
  f.left = static_cast<int>(std::ceil(10 + kAxisTitleFont + 10 + widest(f.y_ticks) + 4 + kTick));
  f.plot_width = width - f.left - right;
  const bool down = falling(spectra);
  f.x = {down ? xr.hi : xr.lo, down ? xr.lo : xr.hi, static_cast<double>(f.left), static_cast<double>(f.plot_width)};
  f.x_ticks = choose_ticks(f.x, Along::Horizontal, kLabelFont);
  return f;
}

}  // namespace svg
