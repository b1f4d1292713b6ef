#include "svg/reduction.h"

#include <cmath>
#include <cstdint>

namespace svg {
namespace {

bool drawable(float x, float y) { return std::isfinite(x) && std::isfinite(y); }

// What one pixel column holds of a large spectrum, and where in the file's
// order of its points the undrawable ones lie: before its drawable points,
// among them, or after them.
struct Column {
  float lo = 0.0f, hi = 0.0f;         // the smallest and the largest drawable ordinate
  std::int32_t at_lo = 0, at_hi = 0;  // their points (the first of equal ones); 0: none
  bool gap_before = false, gap_among = false, gap_after = false;

  void take(std::int32_t I, float y) {
    if (at_lo == 0) {
      lo = hi = y;
      at_lo = at_hi = I;
    } else if (y < lo) {
      lo = y;
      at_lo = I;
    } else if (y > hi) {
      hi = y;
      at_hi = I;
    }
    if (gap_after) gap_among = true, gap_after = false;
  }
  void gap() { (at_lo == 0 ? gap_before : gap_after) = true; }
};

class Pieces {
 public:
  void add(float x, float y) { current_.push_back({x, y}); }
  void cut() {
    if (!current_.empty()) pieces_.push_back(std::move(current_));
    current_.clear();
  }
  std::vector<Subpath> done() {
    cut();
    return std::move(pieces_);
  }

 private:
  Subpath current_;
  std::vector<Subpath> pieces_;
};

std::vector<Subpath> point_by_point(const spectrum::Spectrum& s, std::int32_t n, const PlotFrame& f) {
  Pieces line;
  for (std::int32_t I = 1; I <= n; ++I) {
    const float x = s.x(I), y = s.y(I);
    if (drawable(x, y)) line.add(tenth(f.x.pixel(x)), tenth(f.y.pixel(y)));
    else line.cut();
  }
  return line.done();
}

std::vector<Subpath> reduced(const spectrum::Spectrum& s, std::int32_t n, const PlotFrame& f) {
  const int count = f.plot_width > 0 ? f.plot_width : 1;
  std::vector<Column> columns(static_cast<std::size_t>(count));
  const auto column_of = [&](float x) {
    const double c = std::floor(f.x.pixel(x) - f.left);
    return c < 0 ? 0 : c >= count ? count - 1 : static_cast<int>(c);
  };
  int last = -1, first_drawn = -1, last_drawn = -1;
  for (std::int32_t I = 1; I <= n; ++I) {
    const float x = s.x(I), y = s.y(I);
    if (!std::isfinite(x)) {  // no column of its own: a gap after the point before
      if (last >= 0) columns[static_cast<std::size_t>(last)].gap();
      continue;
    }
    last = column_of(x);
    Column& k = columns[static_cast<std::size_t>(last)];
    if (!std::isfinite(y)) {
      k.gap();
      continue;
    }
    k.take(I, y);
    if (first_drawn < 0) first_drawn = last;
    last_drawn = last;
  }

  Pieces line;
  const int step = last_drawn < first_drawn ? -1 : 1;
  for (int c = step > 0 ? 0 : count - 1; c >= 0 && c < count; c += step) {
    const Column& k = columns[static_cast<std::size_t>(c)];
    if (k.gap_before) line.cut();
    if (k.at_lo != 0) {
      const float x = tenth(f.left + c + 0.5);
      const bool low_first = k.at_lo <= k.at_hi;
      line.add(x, tenth(f.y.pixel(low_first ? k.lo : k.hi)));
      if (k.gap_among) line.cut();
      if (k.at_lo != k.at_hi) line.add(x, tenth(f.y.pixel(low_first ? k.hi : k.lo)));
    }
    if (k.gap_after) line.cut();
  }
  return line.done();
}

}  // namespace

std::vector<Subpath> trace(const spectrum::Spectrum& s, const PlotFrame& f) {
  const std::int32_t n = drawn_points(s);
  return n <= f.plot_width ? point_by_point(s, n, f) : reduced(s, n, f);
}

}  // namespace svg
