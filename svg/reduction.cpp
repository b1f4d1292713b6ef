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

// The columns of a large spectrum, and the first and the last column that
// hold a drawable point (-1 when none does).
struct Columns {
  std::vector<Column> of;
  int first_drawn = -1, last_drawn = -1;
};

Columns columns_of(const spectrum::Spectrum& s, std::int32_t n, const PlotFrame& f) {
  const int count = f.plot_width > 0 ? f.plot_width : 1;
  Columns out;
  std::vector<Column>& columns = out.of;
  columns.resize(static_cast<std::size_t>(count));
  const auto column_of = [&](float x) {
    const double c = std::floor(f.x.pixel(x) - f.left);
    return c < 0 ? 0 : c >= count ? count - 1 : static_cast<int>(c);
  };
  int last = -1;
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
    if (out.first_drawn < 0) out.first_drawn = last;
    out.last_drawn = last;
  }
  return out;
}

std::vector<Subpath> reduced(const spectrum::Spectrum& s, std::int32_t n, const PlotFrame& f) {
  const Columns all = columns_of(s, n, f);
  const std::vector<Column>& columns = all.of;
  const int count = static_cast<int>(columns.size()), first_drawn = all.first_drawn, last_drawn = all.last_drawn;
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

// The stick of the ordinates lo to hi at pixel x: from zero to the farthest
// of them when they lie on one side of zero, across it when they do not.
Subpath stick(float x, float lo, float hi, const PlotFrame& f) {
  const float from = lo < 0 && hi > 0 ? lo : 0.0f, to = hi > 0 ? hi : lo;
  return {{x, tenth(f.y.pixel(from))}, {x, tenth(f.y.pixel(to))}};
}

}  // namespace

std::vector<Subpath> sticks(const spectrum::Spectrum& s, const PlotFrame& f) {
  const std::int32_t n = drawn_points(s);
  std::vector<Subpath> out;
  if (n <= f.plot_width) {
    for (std::int32_t I = 1; I <= n; ++I) {
      const float x = s.x(I), y = s.y(I);
      if (drawable(x, y)) out.push_back(stick(tenth(f.x.pixel(x)), y, y, f));
    }
    return out;
  }
  const Columns all = columns_of(s, n, f);
  for (std::size_t c = 0; c < all.of.size(); ++c)
    if (all.of[c].at_lo != 0) out.push_back(stick(tenth(f.left + static_cast<double>(c) + 0.5), all.of[c].lo, all.of[c].hi, f));
  return out;
}

std::vector<Subpath> trace(const spectrum::Spectrum& s, const PlotFrame& f) {
  const std::int32_t n = drawn_points(s);
  return n <= f.plot_width ? point_by_point(s, n, f) : reduced(s, n, f);
}

}  // namespace svg
