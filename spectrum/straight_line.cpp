#include "spectrum/straight_line.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

#include "recio/big_uint.h"
#include "recio/wide_powers.h"

namespace spectrum {
namespace {

using i128 = __int128;
using u128 = unsigned __int128;

using recio::bit_width;
using recio::kPow5;

// Each number is v + k x epsilon, an infinitesimal epsilon > 0 (k counts
// how many open ends went into it, with their signs): sums, differences and
// products with an index difference keep that form, and numbers compare by
// v, then by k.
//
// The native numbers: values below 2^96 in magnitude, so that a difference
// times an index difference (below 2^25) and the difference of two such
// products stay below 2^127.
struct Native {
  struct Num {
    i128 v = 0;
    std::int64_t k = 0;
  };
  static Num make(std::int64_t c, int twos, int fives, int k) {
    return {static_cast<i128>(c) * static_cast<i128>(kPow5[static_cast<std::size_t>(fives)]) * (i128{1} << twos), k};
  }
  static Num minus(const Num& a, const Num& b) { return {a.v - b.v, a.k - b.k}; }
  static Num times(const Num& a, std::int64_t n) { return {a.v * n, a.k * n}; }
  static double estimate(const Num& a) { return static_cast<double>(a.v); }
  static int compare(const Num& a, const Num& b) {
    if (a.v != b.v) return a.v < b.v ? -1 : 1;
    return a.k < b.k ? -1 : a.k > b.k ? 1 : 0;
  }
};

// Signed big integers for the rest: the widest scale is that of binary32
// rounding intervals from 2^-151 to 2^104 and decimal places from 10^-44 to
// 10^38, below 2^480 with its products.
struct Wide {
  using Magnitude = recio::BigUint<24>;
  struct Num {
    bool negative = false;
    Magnitude m;
    std::int64_t k = 0;
  };
  static Num make(std::int64_t c, int twos, int fives, int k) {
    Num n;
    n.negative = c < 0;
    n.m = Magnitude(c < 0 ? 0 - static_cast<std::uint64_t>(c) : static_cast<std::uint64_t>(c));
    for (; fives >= 13; fives -= 13) n.m.mul_small(1220703125u);
    for (; fives > 0; --fives) n.m.mul_small(5);
    n.m.shl(twos);
    n.k = k;
    return n;
  }
  static Num minus(const Num& a, const Num& b) {
    Num r;
    if (a.negative != b.negative) {  // a - b = a + |b| with a's sign
      r = a;
      r.m.add(b.m);
    } else if (a.m.compare(b.m) >= 0) {
      r = a;
      r.m.subtract(b.m);
    } else {
      r = b;
      r.m.subtract(a.m);
      r.negative = !a.negative;
    }
    if (r.m.zero()) r.negative = false;
    r.k = a.k - b.k;
    return r;
  }
  static Num times(const Num& a, std::int64_t n) {  // n >= 0
    Num r = a;
    r.m.mul_u64(static_cast<std::uint64_t>(n));
    if (r.m.zero()) r.negative = false;
    r.k = a.k * n;
    return r;
  }
  static double estimate(const Num& a) { return a.negative ? -a.m.estimate() : a.m.estimate(); }
  static int compare(const Num& a, const Num& b) {
    int c;
    if (a.negative != b.negative && !(a.m.zero() && b.m.zero())) {
      c = a.negative ? -1 : 1;
    } else {
      c = a.m.compare(b.m);
      if (a.negative) c = -c;
    }
    if (c != 0) return c;
    return a.k < b.k ? -1 : a.k > b.k ? 1 : 0;
  }
};

template <class A>
class Walk {
 public:
  using Num = typename A::Num;
  struct Point {
    std::int64_t x;
    Num y;
  };
  // A slope dy / dx, dx > 0.
  struct Slope {
    Num dy;
    std::int64_t dx = 1;
    bool known = false;  // else unbounded
  };

  // Adds point x with its interval; false when no line passes through all so far.
  bool add(std::int64_t x, const Num& lo, const Num& hi) {
    const Point L{x, lo}, H{x, hi};
    if (!lows_.empty()) {
      const Slope up = slope(lows_.at(tangent(lows_, H, true)), H);  // the steepest any line may be
      if (!most_.known || less(up, most_)) most_ = up;
      const Slope down = slope(highs_.at(tangent(highs_, L, false)), L);  // the least steep
      if (!least_.known || less(least_, down)) least_ = down;
      if (less(most_, least_)) return false;
    }
    push(lows_, L, true);
    push(highs_, H, false);
    // Hull vertices whose next edge lies beyond the slopes left can touch no
    // later tangent that matters.
    while (lows_.size() >= 2 && less(most_, slope(lows_.at(0), lows_.at(1)))) lows_.pop_front();
    while (highs_.size() >= 2 && less(slope(highs_.at(0), highs_.at(1)), least_)) highs_.pop_front();
    return true;
  }
  // The slopes left, as estimates (after two points at least).
  SlopeRoom room() const {
    auto value = [](const Slope& s) { return A::estimate(s.dy) / static_cast<double>(s.dx); };
    return {value(least_), value(most_)};
  }

 private:
  // A deque as a vector and the index of its front.
  class Chain {
   public:
    std::size_t size() const { return v_.size() - head_; }
    bool empty() const { return size() == 0; }
    const Point& at(std::size_t i) const { return v_[head_ + i]; }
    const Point& back(std::size_t from_end = 0) const { return v_[v_.size() - 1 - from_end]; }
    void push_back(const Point& p) { v_.push_back(p); }
    void pop_back() { v_.pop_back(); }
    void pop_front() {
      if (++head_ > 64 && head_ > v_.size() / 2) {
        v_.erase(v_.begin(), v_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
      }
    }

   private:
    std::vector<Point> v_;
    std::size_t head_ = 0;
  };

  static Slope slope(const Point& a, const Point& b) { return {A::minus(b.y, a.y), b.x - a.x, true}; }
  static bool less(const Slope& a, const Slope& b) {
    return A::compare(A::times(a.dy, b.dx), A::times(b.dy, a.dx)) < 0;
  }
  // The sign of the turn a -> b -> c: positive when c lies above the line
  // through a and b (a.x < b.x < c.x).
  static int turn(const Point& a, const Point& b, const Point& c) {
    return A::compare(A::times(A::minus(c.y, a.y), b.x - a.x), A::times(A::minus(b.y, a.y), c.x - a.x));
  }
  // The vertex of an upper hull (upper) from which the slope to p, a point
  // to the right of all, is least; of a lower hull the one from which it is
  // greatest. Along the hull p passes from one side of the edges' lines to
  // the other once.
  static std::size_t tangent(const Chain& c, const Point& p, bool upper) {
    std::size_t lo = 0, hi = c.size() - 1;  // the answer lies in [lo, hi]
    while (lo < hi) {
      const std::size_t k = lo + (hi - lo) / 2;
      const int t = turn(c.at(k), c.at(k + 1), p);
      if (upper ? t >= 0 : t <= 0) hi = k;
      else lo = k + 1;
    }
    return lo;
  }
  static void push(Chain& c, const Point& p, bool upper) {
    while (c.size() >= 2) {
      const int t = turn(c.back(1), c.back(0), p);
      if (upper ? t < 0 : t > 0) break;
      c.pop_back();
    }
    c.push_back(p);
  }

  Chain lows_, highs_;
  Slope most_, least_;
};

template <class A>
bool walk(std::int64_t n, const std::function<ExactInterval(std::int64_t)>& interval, int twos, int fives,
          SlopeRoom* slopes) {
  Walk<A> w;
  for (std::int64_t i = 0; i < n; ++i) {
    const ExactInterval v = interval(i);
    if (!w.add(i, A::make(v.lo, v.twos - twos, v.fives - fives, v.lo_open ? 1 : 0),
               A::make(v.hi, v.twos - twos, v.fives - fives, v.hi_open ? -1 : 0)))
      return false;
  }
  if (slopes) {  // in the values' own units, from those of the common scale
    const double unit = std::ldexp(std::pow(5.0, fives), twos);
    *slopes = w.room();
    slopes->least *= unit;
    slopes->most *= unit;
  }
  return true;
}

}  // namespace

bool one_line_through(std::int64_t n, const std::function<ExactInterval(std::int64_t)>& interval, SlopeRoom* slopes) {
  if (n <= 2) {
    if (slopes) *slopes = {};  // any slope: the callers take the line through the first and last
    return true;
  }
  int twos = 0, fives = 0, twos_top = 0, fives_top = 0, bits = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    const ExactInterval v = interval(i);
    if (i == 0 || v.twos < twos) twos = v.twos;
    if (i == 0 || v.fives < fives) fives = v.fives;
    if (i == 0 || v.twos > twos_top) twos_top = v.twos;
    if (i == 0 || v.fives > fives_top) fives_top = v.fives;
    const auto mag = [](std::int64_t c) { return c < 0 ? 0 - static_cast<std::uint64_t>(c) : static_cast<std::uint64_t>(c); };
    bits = std::max({bits, static_cast<int>(std::bit_width(mag(v.lo))), static_cast<int>(std::bit_width(mag(v.hi)))});
  }
  // The widest value's bits: its integer, the twos and the fives above the
  // common scale (5^k below 2^(2.33 k)).
  const int spread5 = fives_top - fives;
  const int widest = bits + (twos_top - twos) + (spread5 < 56 ? bit_width(kPow5[static_cast<std::size_t>(spread5)]) : 3 * spread5);
  if (widest <= 95) return walk<Native>(n, interval, twos, fives, slopes);
  return walk<Wide>(n, interval, twos, fives, slopes);
}

}  // namespace spectrum
