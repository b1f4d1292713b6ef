#include "svg/ticks.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "recio/exact_decimal.h"
#include "recio/shortest.h"
#include "svg/text_width.h"

namespace svg {
namespace {

// 10^e in binary64: exact up to 10^22; beyond that, and for negative e, each
// step rounds in the same way on every machine. The step only chooses marks.
double power_of_ten(int e) {
  double p = 1.0;
  for (int i = 0; i < (e < 0 ? -e : e); ++i) p *= 10.0;
  return e < 0 ? 1.0 / p : p;
}

// The e with 10^e <= v < 10^(e+1), for v > 0.
int decade(double v) {
  int e = 0;
  while (e > -400 && power_of_ten(e) > v) --e;
  while (e < 400 && power_of_ten(e + 1) <= v) ++e;
  return e;
}

// m x 10^e with m one of 1, 2 and 5.
struct Step {
  int m = 1;
  int e = 0;
  double value() const { return m * power_of_ten(e); }
  Step next() const { return m == 1 ? Step{2, e} : m == 2 ? Step{5, e} : Step{1, e + 1}; }
};

Step step_at_least(double r) {
  const int e = decade(r);
  for (int m : {1, 2, 5})
    if (m * power_of_ten(e) >= r) return {m, e};
  return {1, e + 1};
}

int significant_digits(std::int64_t q) {
  std::uint64_t u = q < 0 ? 0 - static_cast<std::uint64_t>(q) : static_cast<std::uint64_t>(q);
  if (u == 0) return 0;
  while (u % 10 == 0) u /= 10;
  int n = 0;
  for (; u != 0; u /= 10) ++n;
  return n;
}

// A tick as a decimal: value = q x 10^e of its step.
struct Multiple {
  double value;
  std::int64_t q;
};

// The multiples of the step within [lo, hi]; none when a label would need
// more than six significant digits (binary32 keeps six exactly).
std::optional<std::vector<Multiple>> multiples(Step s, double lo, double hi) {
  const double step = s.value();
  const double k0 = std::ceil(lo / step), k1 = std::floor(hi / step);
  if (!(k1 - k0 <= 1000.0) || std::fabs(k0) > 1e15 || std::fabs(k1) > 1e15) return std::nullopt;
  std::vector<Multiple> out;
  for (double k = k0; k <= k1; ++k) {
    const double v = k * step;
    if (v < lo || v > hi) continue;  // a quotient rounded across the end of the axis
    const std::int64_t q = static_cast<std::int64_t>(k) * s.m;
    if (significant_digits(q) > 6) return std::nullopt;
    out.push_back({v, q});
  }
  return out;
}

// The power of ten, a multiple of 3, that the labels leave out.
int label_exponent(const std::vector<Multiple>& t, Step s) {
  double largest = 0.0;
  for (const Multiple& m : t) largest = std::fmax(largest, std::fabs(m.value));
  if (largest == 0.0 || (largest < 1e5 && s.e >= -3)) return 0;
  const int d = decade(largest);
  return d >= 0 ? d - d % 3 : -((-d + 2) / 3) * 3;
}

AxisTicks labelled(const std::vector<Multiple>& t, Step s) {
  AxisTicks a;
  a.exponent = label_exponent(t, s);
  for (const Multiple& m : t) {
    const std::uint64_t magnitude = m.q < 0 ? 0 - static_cast<std::uint64_t>(m.q) : static_cast<std::uint64_t>(m.q);
    float label = 0.0f;
    // Six digits at most, scaled to below 1000: always a binary32 value.
    if (!recio::decimal_to_float_once(m.q < 0, magnitude, s.e - a.exponent, label).ok()) continue;
    a.ticks.push_back({m.value, label, recio::shortest_text(label)});
  }
  return a;
}

bool apart(const AxisTicks& a, const Mapping& m, Along along, double font, double step) {
  const double spacing = std::fabs(step * m.scale());
  if (along == Along::Vertical) return a.ticks.size() < 2 || spacing >= 1.5 * font;
  for (std::size_t i = 1; i < a.ticks.size(); ++i) {
    const double half_widths = (text_width_em(a.ticks[i - 1].text) + text_width_em(a.ticks[i].text)) * font / 2;
    if (spacing < half_widths + font) return false;
  }
  return true;
}

}  // namespace

AxisTicks choose_ticks(const Mapping& m, Along along, double font) {
  const double lo = m.low(), hi = m.high();
  const double per_tick = along == Along::Horizontal ? 90.0 : 45.0;  // pixels a label is given at first
  int target = static_cast<int>(std::fabs(m.length) / per_tick);
  target = target < 3 ? 3 : target > 10 ? 10 : target;  // three or more: the first step fits the range
  Step s = step_at_least((hi - lo) / target);
  AxisTicks too_close;
  for (int i = 0; i < 64; ++i, s = s.next()) {
    const std::optional<std::vector<Multiple>> t = multiples(s, lo, hi);
    if (!t) continue;
    if (t->empty()) {  // the step outgrew the axis: one label of the last step
      if (too_close.ticks.size() > 1) too_close.ticks.resize(1);
      return too_close;
    }
    AxisTicks a = labelled(*t, s);
    if (apart(a, m, along, font, s.value())) return a;
    too_close = std::move(a);
  }
  return too_close;
}

}  // namespace svg
