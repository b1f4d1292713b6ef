#include "spectrum/even_axis.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include <optional>
#include <vector>

#include "recio/exact_decimal.h"
#include "recio/extended.h"
#include "spectrum/exact_axis.h"
#include "spectrum/straight_line.h"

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
    const auto c = point(s.XFIRST, DX, I).store(s.X(I));
    if (c && (!raised || *c < *raised)) raised = c;
  }
  if (raised) rt.math_fatal(*raised);
}

namespace {

// X(I) of the even axis of n points from `first` over `span` in binary64,
// for ends that are no finite numbers: what the arithmetic gives of them.
float binary64_point(double first, double span, std::int32_t I, std::int32_t n) {
  return static_cast<float>(first + span * static_cast<double>(I - 1) / static_cast<double>(n - 1));
}

}  // namespace

void fill_exact_even_axis(recio::Runtime& rt, Spectrum& s) {
  const std::int32_t n = s.NPTS < s.capacity() ? s.NPTS : s.capacity();
  if (n < 1) return;
  s.reserve(n);
  const ExactAxis axis(even_axis_of(s), s.NPTS);
  if (axis.finite()) {
    s.X(n) = 0.0f;  // the storage grows once, to all n: X(1) to X(n) are contiguous
    axis.points(std::span<float>(&s.X(1), static_cast<std::size_t>(n)));
    return;
  }
  rt.fp_checked([&] {
    // Computed whatever the count: with one or two points no point between
    // uses them, yet what they raise (a signalling NaN, infinity less
    // infinity) is the report, and a compiler that drops unused arithmetic
    // would drop it.
    volatile double first_held = s.XFIRST, span_held = static_cast<double>(s.XLAST) - first_held;
    const double first = first_held, span = span_held;
    s.X(1) = s.XFIRST;
    for (std::int32_t I = 2; I < n; ++I) s.X(I) = binary64_point(first, span, I, s.NPTS);
    if (n > 1 && n == s.NPTS) s.X(n) = s.XLAST;
    return n;
  });
}

std::int8_t place_byte(int place) {
  return static_cast<std::int8_t>(place < -127 ? -127 : place > 127 ? 127 : place);
}

double nearest_double(const Decimal& d) {
  // The standard library's conversion rounds once, on every machine.
  char text[48];
  char* end = std::to_chars(text, text + 24, d.m).ptr;
  *end++ = 'e';
  end = std::to_chars(end, text + sizeof text, d.e).ptr;
  double v = 0.0;
  (void)std::from_chars(text, end, v);  // beyond the range: +-0 or +-inf, which the readers refuse
  return v;
}

namespace {

using u128 = unsigned __int128;

// A binary32 value as (-1)^s M x 2^E, M below 2^24.
struct Binary {
  bool negative;
  std::uint32_t M;
  int E;
};
Binary binary_of(float f) {
  const auto bits = std::bit_cast<std::uint32_t>(f);
  const std::uint32_t biased = (bits >> 23) & 0xff, frac = bits & 0x7fffff;
  return {(bits >> 31) != 0, biased ? frac | 0x800000u : frac, biased ? static_cast<int>(biased) - 150 : -149};
}

// The decimal at `place` that a text value read as f was written as, when
// only one decimal at that place rounds to f: when 10^place is at least
// f's binary32 step (otherwise several do, and the text had more digits
// than binary32 keeps).
std::optional<Decimal> written_decimal(float f, int place) {
  const Binary b = binary_of(f);
  const bool one = place > recio::floor_log10_pow2(b.E) || (place == 0 && b.E == 0);
  if (!one) return std::nullopt;
  // m = |f| / 10^place, rounded: below 2^25 since 10^place >= 2^E.
  u128 m;
  if (place <= 0) {
    u128 v = b.M;
    for (int i = 0; i < -place; ++i) v *= 5;  // 5^44 x 2^24 < 2^128
    const int shift = b.E - place;              // |f| / 10^place = M 5^-place 2^(E - place)
    if (shift >= 0) {
      m = v << shift;
    } else if (-shift < 128) {
      m = (v >> -shift) + ((v >> (-shift - 1)) & 1);  // half up
    } else {  // below half a unit (v < 2^128), or just half of it
      m = -shift == 128 ? v >> 127 : 0;
    }
  } else {
    u128 ten = 1;
    for (int i = 0; i < place; ++i) ten *= 10;  // place <= 38
    if (b.E >= 0) {
      const u128 v = static_cast<u128>(b.M) << b.E;  // E <= 104: below 2^128
      m = (v + ten / 2) / ten;
    } else {  // |f| below 2^24 over 10^place x 2^-E: 0 unless the denominator is small
      const bool small = -b.E < 100 && std::bit_width(static_cast<std::uint64_t>(ten >> 64)) == 0 &&
                         std::bit_width(static_cast<std::uint64_t>(ten)) - b.E < 127;
      m = small ? (b.M + (ten << -b.E) / 2) / (ten << -b.E) : 0;
    }
  }
  const auto mm = static_cast<std::int64_t>(m);
  return Decimal{b.negative ? -mm : mm, place};
}

// The values that round to f: its rounding interval, its ends halfway to
// its neighbours (the step below a power of two is half the step above).
ExactInterval binary_interval(float f) {
  const Binary b = binary_of(f);
  const std::int64_t M = b.M;
  ExactInterval v;
  if (M == 0) return {-1, 1, -150, 0, false, false};  // the halves round to zero, which is even
  const bool power_of_two = M == 0x800000 && b.E > -149;
  std::int64_t lo = power_of_two ? 4 * M - 1 : 2 * (2 * M - 1), hi = 2 * (2 * M + 1);
  v.twos = b.E - 2;
  if (b.negative) {
    const std::int64_t t = lo;
    lo = -hi;
    hi = -t;
  }
  v.lo = lo;
  v.hi = hi;
  // A value halfway to a neighbour rounds to the even one of the two.
  v.lo_open = v.hi_open = (M & 1) != 0;
  return v;
}

// 10^k for k from -38 to 38, as the compiler rounds each literal: the same
// binary64 values on every machine.
constexpr double kTens[] = {1e-38, 1e-37, 1e-36, 1e-35, 1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28,
                            1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17,
                            1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,
                            1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,
                            1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,
                            1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,  1e26,  1e27,
                            1e28,  1e29,  1e30,  1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38};
double ten_to(int k) { return kTens[k + 38]; }

// The place a text value counts to: its last digit, but its seventh
// significant digit where the digits after that are zeros (the F9.3 field
// writes zeros after the seventh, all that binary32 keeps), as they are when
// the value reads as the binary32 value of its first seven digits; never
// coarser than 10^38.
int counted_place(float f, int place) {
  if (place > 38) return 38;
  if (f == 0.0f) return place;
  // Seven digits or fewer written: |f| clearly below 10^(place + 7) decides
  // it without the digits (the common case); near it the digits do.
  const int k = place + 7;
  if (k >= -38 && k <= 38 && std::fabs(f) < 0.99999 * ten_to(k)) return place;
  const int seventh = recio::leading_digits(f).p - 7;
  if (place >= seventh) return place;
  const std::optional<Decimal> d = written_decimal(f, seventh);
  float g = 0.0f;
  const bool negative = d && d->m < 0;
  if (!d || recio::decimal_to_float_once(negative, static_cast<unsigned __int128>(negative ? -d->m : d->m), d->e, g) ||
      std::memcmp(&g, &f, sizeof g) != 0)
    return place;
  return seventh;
}

// c x 2^twos x 5^fives in units of 2^t0 x 5^f0 (t0 <= twos, f0 <= fives),
// false beyond 63 bits.
bool in_units(std::int64_t c, int twos, int fives, int t0, int f0, std::int64_t& out) {
  out = c;
  for (int k = fives - f0; k > 0; --k)
    if (__builtin_mul_overflow(out, 5, &out)) return false;
  const int shift = twos - t0;
  if (shift >= 62 || (out != 0 && std::bit_width(static_cast<std::uint64_t>(out < 0 ? -out : out)) + shift > 62)) return false;
  out *= std::int64_t{1} << shift;
  return true;
}

// The union of two intervals that overlap (both hold the value read), or the
// first where their ends do not fit one scale.
ExactInterval union_of(const ExactInterval& a, const ExactInterval& b) {
  ExactInterval u;
  u.twos = std::min(a.twos, b.twos);
  u.fives = std::min(a.fives, b.fives);
  std::int64_t alo, ahi, blo, bhi;
  if (!in_units(a.lo, a.twos, a.fives, u.twos, u.fives, alo) || !in_units(a.hi, a.twos, a.fives, u.twos, u.fives, ahi) ||
      !in_units(b.lo, b.twos, b.fives, u.twos, u.fives, blo) || !in_units(b.hi, b.twos, b.fives, u.twos, u.fives, bhi))
    return a;
  u.lo = std::min(alo, blo);
  u.lo_open = (alo != u.lo || a.lo_open) && (blo != u.lo || b.lo_open);
  u.hi = std::max(ahi, bhi);
  u.hi_open = (ahi != u.hi || a.hi_open) && (bhi != u.hi || b.hi_open);
  return u;
}

// The interval of abscissa I as the rule takes it: a text value's values
// that round to it at the place it counts to, joined with those that round
// to the binary32 value it reads as; a binary value's these alone.
ExactInterval interval_of(const Spectrum& s, std::span<const std::int8_t> places, std::int64_t I) {
  const float f = s.x(static_cast<std::int32_t>(I));
  const int place = places.empty() ? kBinaryValue : places[static_cast<std::size_t>(I - 1)];
  if (place != kBinaryValue) {
    if (const std::optional<Decimal> d = written_decimal(f, counted_place(f, place))) {
      // (2m -+ 1) / 2 x 10^place: a value halfway rounds either way, since
      // writers round halves differently.
      const ExactInterval text{2 * d->m - 1, 2 * d->m + 1, d->e - 1, d->e, false, false};
      return union_of(text, binary_interval(f));
    }
  }
  return binary_interval(f);
}

bool all_finite(const Spectrum& s) {
  for (std::int32_t I = 1; I <= s.NPTS; ++I)
    if (!std::isfinite(s.x(I))) return false;
  return true;
}

// The intervals of a spectrum's abscissae, each worked out once and kept
// while they take little room (the rule's walks read them several times).
class Intervals {
 public:
  Intervals(const Spectrum& s, std::span<const std::int8_t> places) : s_(s), places_(places) {
    if (s.NPTS <= kKept) {
      kept_.resize(static_cast<std::size_t>(s.NPTS));
      for (std::int32_t I = 1; I <= s.NPTS; ++I) kept_[static_cast<std::size_t>(I - 1)] = interval_of(s, places, I);
    }
  }
  ExactInterval at(std::int32_t I) const {
    return kept_.empty() ? interval_of(s_, places_, I) : kept_[static_cast<std::size_t>(I - 1)];
  }

 private:
  static constexpr std::int32_t kKept = 1 << 16;  // 2 MiB at most: beyond, memory stays with the points
  const Spectrum& s_;
  std::span<const std::int8_t> places_;
  std::vector<ExactInterval> kept_;
};

bool on_one_line(const Spectrum& s, const Intervals& v, SlopeRoom* slopes = nullptr) {
  if (!all_finite(s)) return false;
  return one_line_through(s.NPTS, [&](std::int64_t i) { return v.at(static_cast<std::int32_t>(i + 1)); }, slopes);
}

// Whether the exact axis from these ends lies in every abscissa's interval.
bool rounds_to_every(const Spectrum& s, const Intervals& intervals, const EvenAxis& ends) {
  const ExactAxis axis(ends, s.NPTS);
  if (!axis.finite()) return false;
  for (std::int32_t I = 1; I <= s.NPTS; ++I) {
    const ExactInterval v = intervals.at(I);
    const ExactAxis::Signs c = axis.compare(I, v.lo, v.hi, v.twos, v.fives);
    if (c.lo < 0 || (c.lo == 0 && v.lo_open) || c.hi > 0 || (c.hi == 0 && v.hi_open)) return false;
  }
  return true;
}

double estimate(std::int64_t c, int twos, int fives) {
  static constexpr double kFives[] = {1.0, 5.0, 25.0, 125.0, 625.0, 3125.0, 15625.0, 78125.0, 390625.0, 1953125.0};
  const double five = fives >= 0 && fives < 10 ? kFives[fives] : fives < 0 && fives > -10 ? 1.0 / kFives[-fives] : std::pow(5.0, fives);
  return std::ldexp(static_cast<double>(c) * five, twos);
}

// A straight axis through every interval with binary64 ends: the middle of
// the slopes left, and at that slope the middle of the offsets every
// interval allows, estimated in binary64; rounds_to_every then checks it.
EvenAxis found_axis(const Spectrum& s, const Intervals& intervals, const SlopeRoom& room) {
  const double b = room.least / 2 + room.most / 2;
  double low = -HUGE_VAL, high = HUGE_VAL;
  for (std::int32_t I = 1; I <= s.NPTS; ++I) {
    const ExactInterval v = intervals.at(I);
    const double at = b * static_cast<double>(I - 1);
    low = std::fmax(low, estimate(v.lo, v.twos, v.fives) - at);
    high = std::fmin(high, estimate(v.hi, v.twos, v.fives) - at);
  }
  const double a = low / 2 + high / 2;
  EvenAxis e;
  e.first.value = a;
  e.last.value = a + b * static_cast<double>(s.NPTS - 1);
  e.source = EvenAxis::Source::Fitted;
  return e;
}

// v rounded to a decimal at `place` (a candidate: nothing depends on how
// exactly), false when its digits do not fit 62 bits.
bool as_decimal(double v, int place, AxisEnd& out) {
  if (place < -300 || place > 300) return false;
  const double m = std::nearbyint(place <= 0 ? v * std::pow(10.0, -place) : v / std::pow(10.0, place));
  if (!(std::fabs(m) < 0x1p62)) return false;
  out.decimal = Decimal{static_cast<std::int64_t>(m), place};
  out.value = nearest_double(*out.decimal);
  return true;
}

// Whether the digits written tell the axis's step from a value missing or
// repeated. A step of half a unit to two units of the digit most abscissae
// are written to cannot: 1 2 3 5 6 lies within half a unit of 0.8 + 1.25
// (I - 1), and so does any axis of integers with one value missing or
// repeated. Such an axis is even only when its values as written lie on it
// exactly (1 2 3 4 5); otherwise it is stored, and no abscissa moves.
bool step_resolved(const Spectrum& s, std::span<const std::int8_t> places, const EvenAxis& axis) {
  const std::int32_t n = s.NPTS;
  if (places.empty() || n < 3) return true;
  // The place most text values count to (the coarser of two as common).
  std::array<std::int32_t, 2 * 38 + 1> count{};
  for (std::int32_t I = 1; I <= n; ++I) {
    const std::int8_t p = places[static_cast<std::size_t>(I - 1)];
    if (p != kBinaryValue) ++count[static_cast<std::size_t>(std::clamp(counted_place(s.x(I), p), -38, 38) + 38)];
  }
  std::size_t most = 0;
  for (std::size_t k = 1; k < count.size(); ++k)
    if (count[k] >= count[most]) most = k;
  if (count[most] == 0) return true;  // binary values: a step below two of their units is no axis
  const double unit = ten_to(static_cast<int>(most) - 38);
  const double step = std::fabs(axis.last.value - axis.first.value) / (n - 1);
  if (step < 0.5 * unit || step >= 2 * unit) return true;
  // On the axis exactly: the decimals written, at the finest place among
  // them, step by one and the same integer.
  auto written = [&](std::int32_t I) {
    const std::int8_t p = places[static_cast<std::size_t>(I - 1)];
    return p == kBinaryValue ? std::nullopt : written_decimal(s.x(I), counted_place(s.x(I), p));
  };
  int finest = 38;
  for (std::int32_t I = 1; I <= n; ++I) {
    const std::optional<Decimal> d = written(I);
    if (!d) return false;
    finest = std::min(finest, d->e);
  }
  auto scaled = [&](std::int32_t I, __int128& v) {
    const Decimal d = *written(I);
    if (d.e - finest > 18) return false;
    v = d.m;
    for (int k = finest; k < d.e; ++k) v *= 10;
    return true;
  };
  __int128 before = 0, here = 0, step_written = 0;
  if (!scaled(1, before) || !scaled(2, here)) return false;
  step_written = here - before;
  for (std::int32_t I = 3; I <= n; ++I) {
    before = here;
    if (!scaled(I, here) || here - before != step_written) return false;
  }
  return true;
}

}  // namespace

AxisEnd end_as_written(float f, int place) {
  AxisEnd e;
  e.value = f;
  if (place == kBinaryValue) return e;
  if (std::optional<Decimal> d = written_decimal(f, counted_place(f, place))) {
    e.decimal = d;
    e.value = nearest_double(*d);
  }
  return e;
}

namespace {

// The least-squares straight axis through the abscissae, in binary64: a
// first guess of an even axis, which rounds_to_every then checks exactly.
EvenAxis least_squares_axis(const Spectrum& s) {
  const double n = s.NPTS, middle = (n - 1) / 2, x0 = s.x(1);
  double sum = 0, moment = 0;
  for (std::int32_t I = 1; I <= s.NPTS; ++I) {
    const double d = static_cast<double>(s.x(I)) - x0;
    sum += d;
    moment += (static_cast<double>(I - 1) - middle) * d;
  }
  const double b = n > 1 ? moment / (n * (n * n - 1) / 12) : 0.0;
  const double a = x0 + sum / n - b * middle;
  EvenAxis e;
  e.first.value = a;
  e.last.value = a + b * (n - 1);
  e.source = EvenAxis::Source::Fitted;
  return e;
}

// The ends of an axis estimated in binary64, as decimals of one to three
// digits more than the first and last abscissa's (where both are text
// values; a room that one axis alone fills, as ties rounded both ways leave
// it, is then met exactly when its ends are short decimals), then as the
// binary64 values: the first that rounds to every abscissa.
std::optional<EvenAxis> with_ends_near(const Spectrum& s, std::span<const std::int8_t> places,
                                       const Intervals& intervals, const EvenAxis& estimate) {
  const auto place = [&](std::int32_t I) { return places.empty() ? kBinaryValue : places[static_cast<std::size_t>(I - 1)]; };
  if (!places.empty() && place(1) != kBinaryValue && place(s.NPTS) != kBinaryValue) {
    const int finest = std::min(counted_place(s.x(1), place(1)), counted_place(s.x(s.NPTS), place(s.NPTS)));
    for (int more = 1; more <= 3; ++more) {
      EvenAxis d = estimate;
      if (!as_decimal(estimate.first.value, finest - more, d.first) ||
          !as_decimal(estimate.last.value, finest - more, d.last))
        break;
      if (rounds_to_every(s, intervals, d)) return d;
    }
  }
  if (std::isfinite(estimate.first.value) && std::isfinite(estimate.last.value) &&
      rounds_to_every(s, intervals, estimate))
    return estimate;
  return std::nullopt;
}

}  // namespace

void decide_axis(Spectrum& s, std::span<const std::int8_t> places) {
  s.axis_decided = true;
  if (s.axis == Axis::Even) {
    if (!s.even) s.even = even_axis_of(s);
    return;
  }
  s.even.reset();
  if (s.NPTS < 1 || !all_finite(s)) return;
  const Intervals intervals(s, places);
  // An axis that rounds to every abscissa shows the axis even: the one
  // between the first and last abscissa as written (as most even axes have
  // it), else one near the least-squares axis. Only when neither does, the
  // walk of one_line_through decides, and an axis between its slopes is
  // sought.
  const auto place = [&](std::int32_t I) { return places.empty() ? kBinaryValue : places[static_cast<std::size_t>(I - 1)]; };
  EvenAxis written;
  written.first = end_as_written(s.x(1), place(1));
  written.last = end_as_written(s.x(s.NPTS), place(s.NPTS));
  written.source = EvenAxis::Source::Fitted;
  if (rounds_to_every(s, intervals, written)) {
    s.even = written;
  } else if (std::optional<EvenAxis> fitted = with_ends_near(s, places, intervals, least_squares_axis(s))) {
    s.even = fitted;
  } else {
    SlopeRoom room;
    if (!on_one_line(s, intervals, &room)) return;
    s.even = with_ends_near(s, places, intervals, found_axis(s, intervals, room));
    // Empty when the room is finer than these ends resolve: the axis stays stored.
  }
  if (s.even && !step_resolved(s, places, *s.even)) s.even.reset();
}

bool is_even(const Spectrum& s) {
  if (s.axis == Axis::Even) return true;
  if (s.axis_decided) return s.even.has_value();
  return s.NPTS >= 1 && all_finite(s) && on_one_line(s, Intervals(s, {}));
}

const char* axis_words(const Spectrum& s) {
  if (s.axis == Axis::Even) return "even, as the file defines it (first and last abscissa, count)";
  if (is_even(s)) return "even: one straight axis rounds to every stored abscissa as written";
  return "stored, uneven: no straight axis at a step its digits resolve rounds to every abscissa as written";
}

bool even_axis_gives_back(const Spectrum& s) {
  const std::int32_t n = s.NPTS;
  if (n < 1 || !std::isfinite(s.x(1)) || !std::isfinite(s.x(n))) return s.axis == Axis::Even;
  // An even axis whose ends are binary64 values gives back its points from
  // them; one with decimal ends, or stored abscissae, from binary64 ends as
  // a binary file keeps them.
  EvenAxis binary;
  if (s.axis == Axis::Even) {
    const EvenAxis e = even_axis_of(s);
    if (!e.first.decimal && !e.last.decimal) return true;
    binary.first.value = e.first.value;
    binary.last.value = e.last.value;
  } else {
    binary.first.value = s.x(1);
    binary.last.value = s.x(n);
  }
  const ExactAxis axis(binary, n);
  if (!axis.finite()) return false;
  for (std::int32_t I = 1; I <= n; ++I) {
    const float e = axis.point(I), x = s.x(I);
    if (std::memcmp(&e, &x, sizeof e) != 0) return false;
  }
  return true;
}

}  // namespace spectrum
