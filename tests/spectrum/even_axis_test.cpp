// The even axis's arithmetic where the rounding to 64 bits decides the
// binary32 result: each case gives another value where the expression is
// rounded once, or through binary64, or through binary128 (the long double
// of ARM), and the conditions and NaNs as x87 gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "recio/runtime.h"
#include "recio/field_edit.h"
#include "spectrum/even_axis.h"
#include "spectrum/exact_axis.h"
#include "tests/recio/ended.h"

namespace spectrum {
namespace {

using recio::testing::ended;

float f(std::uint32_t bits) { return std::bit_cast<float>(bits); }

constexpr int kNone = -1, kInvalid = 129, kOverflow = 132;

struct Case {
  std::uint32_t a, b;  // XFIRST and XLAST, or XFIRST and DX
  std::int64_t n;      // the count, or I
  std::uint32_t want;  // the bits of the result when the run goes on
  int code;            // or the exit code of the math report
  const char* why;
};

template <class Compute>
void check(const Case& c, Compute compute) {
  float got = 0;
  recio::testing::Ended e = ended([&] { got = compute(); });
  EXPECT_EQ(e.code, c.code) << c.why;
  if (c.code == kNone) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), c.want) << c.why << ": " << got;
  }
}

TEST(EvenAxis, SpacingRoundsTheDifferenceAndTheQuotientToSixtyFourBits) {
  const Case cases[] = {
      {0x5afcbcde, 0xcafa2cae, 1190324503, 0x4be3fbf1, kNone,
       "the quotient lies above a midpoint by 2^-31 of a unit: kept by 64 bits, lost by 53"},
      {0x5aef5eee, 0xca83b4b4, 1786500818, 0x4b8fde85, kNone, "the same"},
      {0x44c80000, 0x44bb8000, 11, 0x41200000, kNone, "1600 to 1500 in 11 points: 10"},
      {0x3f800000, 0xbf800000, -5, 0xbeaaaaab, kNone, "a count below 1 divides all the same"},
      {0x7fc00005, 0x7fc00005, 1, 0, kNone, "one point needs no spacing"},
      {0x00000003, 0x00000000, 3, 0x00000002, kNone, "a subnormal tie goes to even"},
      {0x80000001, 0x00000000, 3, 0x80000000, kNone, "half the smallest subnormal goes to zero, keeping its sign"},
      {0x7f7fffff, 0xf2ffffff, 2, 0x7f7fffff, kNone, "just below the rounding threshold: the largest value"},
      {0x7f7fffff, 0xf3000000, 2, 0, kOverflow, "the threshold itself: the tie goes to 2^128"},
      {0x7f800000, 0x7f800000, 3, 0, kInvalid, "infinity less infinity"},
      {0x7fa00000, 0x3f800000, 3, 0, kInvalid, "a signalling NaN"},
      {0x7fc00005, 0xffc00007, 3, 0xffc00007, kNone, "of two NaNs the larger significand"},
      {0xffc00007, 0x7fc00007, 3, 0x7fc00007, kNone, "of two equal significands the positive NaN"},
  };
  recio::Runtime rt{recio::Profile::classic()};
  for (const Case& c : cases) check(c, [&] { return axis_spacing(rt, f(c.a), f(c.b), c.n); });
}

TEST(EvenAxis, PointRoundsTheProductAndTheDifferenceToSixtyFourBits) {
  // 3 x 8388609 = 25165827 is the midpoint of 25165826 and 25165828; XFIRST
  // takes a little from it, 2^-40 being half a 64-bit unit there.
  const Case cases[] = {
      {0x26800000, 0x4b000001, 4, 0xcbc00002, kNone, "2^-50 less: within half a 64-bit unit, the tie goes to even"},
      {0x2e000000, 0x4b000001, 4, 0xcbc00001, kNone, "2^-35 less: beyond half a 64-bit unit, within half a 53-bit one"},
      {0x2b800000, 0x4b000001, 4, 0xcbc00002, kNone, "2^-40 less: a 64-bit tie, to the midpoint, then to even"},
      {0x2b800001, 0x4b000001, 4, 0xcbc00001, kNone, "a little more than 2^-40 less"},
      {0x2b7fffff, 0x4b000001, 4, 0xcbc00002, kNone, "a little less than 2^-40 less"},
      {0x44c80000, 0x41200000, 11, 0x44bb8000, kNone, "1600 - 10 x 10"},
      {0x80000000, 0x00000000, 1, 0x80000000, kNone, "-0 less +0 is -0"},
      {0x80000000, 0x80000000, 1, 0x00000000, kNone, "-0 less -0 is +0"},
      {0x3f800000, 0x7f800000, 2, 0xff800000, kNone, "an infinite spacing"},
      {0x3f800000, 0x7f800000, 1, 0, kInvalid, "zero times infinity"},
      {0x7f7fffff, 0xff7fffff, 2, 0, kOverflow, "beyond the largest value"},
      {0x7fc00005, 0xffc00007, 3, 0xffc00007, kNone, "of two NaNs the larger significand"},
  };
  recio::Runtime rt{recio::Profile::classic()};
  for (const Case& c : cases) check(c, [&] { return axis_point(rt, f(c.a), f(c.b), c.n); });
}

TEST(EvenAxis, RebuildingReportsWhatAnyPointRaised) {
  // An infinite last abscissa makes an infinite spacing: the first point is
  // 1 - 0 x infinity, an invalid operation; the others are infinite.
  recio::Runtime rt{recio::Profile::classic()};
  Spectrum s;
  s.XFIRST = 1.0f;
  s.XLAST = f(0xff800000);
  s.NPTS = 3;
  EXPECT_EQ(ended([&] { rebuild_even_axis(rt, s); }).code, kInvalid);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(s.x(3)), 0xff800000u);
}

}  // namespace
}  // namespace spectrum

namespace spectrum {
namespace {

// An axis as a text file writes it: each value m x 10^place read as binary32,
// the place kept for the rule.
struct TextAxis {
  std::vector<std::int64_t> m;
  int place;
};

Spectrum read_as_text(const TextAxis& a, std::vector<std::int8_t>& places) {
  Spectrum s(kMaxPoints);
  s.NPTS = static_cast<std::int32_t>(a.m.size());
  places.clear();
  for (std::int32_t I = 1; I <= s.NPTS; ++I) {
    const auto m = a.m[static_cast<std::size_t>(I - 1)];
    s.X(I) = static_cast<float>(static_cast<double>(m) * std::pow(10.0, a.place));  // exact for these small cases
    s.Y(I) = 1.0f;
    places.push_back(place_byte(a.place));
  }
  s.XFIRST = s.x(1);
  s.XLAST = s.x(s.NPTS);
  return s;
}

// The integers written for x = (c0 + c1 i) / 10^k, i = 0 .. n - 1, rounded
// half away from zero to `drop` fewer decimals (as the XY writer rounds).
std::vector<std::int64_t> rounded_line(std::int64_t c0, std::int64_t c1, int n, int drop) {
  std::vector<std::int64_t> m;
  std::int64_t unit = 1;
  for (int k = 0; k < drop; ++k) unit *= 10;
  for (int i = 0; i < n; ++i) {
    const std::int64_t v = c0 + c1 * i, q = (v < 0 ? -v : v) + unit / 2;
    m.push_back((v < 0 ? -1 : 1) * (q / unit));
  }
  return m;
}

std::vector<std::int64_t> integers(std::int64_t from, std::int64_t to, std::vector<std::int64_t> missing) {
  std::vector<std::int64_t> m;
  for (std::int64_t v = from; v <= to; ++v)
    if (std::find(missing.begin(), missing.end(), v) == missing.end()) m.push_back(v);
  return m;
}

TEST(EvenAxisRule, TextAxes) {
  std::vector<std::int64_t> sixteen = rounded_line(1599900, 5, 41, 0);  // 15.99900 to 16.00100 by 0.00005
  sixteen[20] = 16;  // written "16" at place 0 below: see the case
  struct Case {
    const char* what;
    TextAxis axis;
    bool even;
  } cases[] = {
      {"an integer axis", {integers(400, 4000, {}), 0}, true},
      {"an integer axis that misses two neighbours", {integers(400, 4000, {2000, 2001}), 0}, false},
      // One straight axis rounds to every integer of these, but a step of
      // about one unit cannot tell it from a value missing or repeated.
      {"an integer axis that misses one value", {integers(400, 4000, {2000}), 0}, false},
      {"an integer axis that repeats one value", {[] {
         std::vector<std::int64_t> m = integers(400, 4000, {});
         m.insert(m.begin() + 1600, 2000);
         return m;
       }(), 0}, false},
      {"three integers 1 2 4: 0.9 2.4 3.9 rounds to them", {{1, 2, 4}, 0}, false},
      {"five decimals that miss one value", {integers(1599900, 1600100, {1600000}), -5}, false},
      {"1 2 3 6", {{1, 2, 3, 6}, 0}, false},
      {"an even axis printed to three decimals with a step of 0.0004",
       {rounded_line(1000002, 4, 2502, 1), -3}, true},
      {"the XY writer's even axis 4000 - 0.2197 i", {rounded_line(40000000, -2197, 16384, 1), -3}, true},
      {"a jittered axis: one value two thousandths off", {{1000, 2000, 3002, 4000}, -3}, false},
      {"a tie rounded down: 4000 - 0.225 i, 3999.55 written 3999.5", {{40000, 39998, 39995, 39993, 39991}, -1}, true},
      {"ties rounded both ways: only 0.5 + 10 i rounds to 0 11 20 31, ends found a digit finer",
       {{0, 11, 20, 31}, 0}, true},
      {"five decimals with a gap of two steps", {{1599900, 1599905, 1599915, 1599920}, -5}, false},
  };
  std::vector<std::int8_t> places;
  for (const Case& c : cases) {
    Spectrum s = read_as_text(c.axis, places);
    decide_axis(s, places);
    EXPECT_EQ(is_even(s), c.even) << c.what;
    if (!is_even(s)) continue;
    // The axis decided rounds to every value at its place (a half either way).
    const ExactAxis axis(*s.even, s.NPTS);
    for (std::int32_t I = 1; I <= s.NPTS; ++I) {
      const std::int64_t m = c.axis.m[static_cast<std::size_t>(I - 1)];
      ASSERT_GE(axis.compare(I, 2 * m - 1, c.axis.place - 1, c.axis.place), 0) << c.what << " point " << I;
      ASSERT_LE(axis.compare(I, 2 * m + 1, c.axis.place - 1, c.axis.place), 0) << c.what << " point " << I;
    }
  }
  // "16" among five-decimal values allows half a unit: on a straight axis
  // it is even; beside a gap the others tell.
  Spectrum s = read_as_text({sixteen, -5}, places);
  s.X(21) = 16.0f;
  places[20] = 0;
  decide_axis(s, places);
  EXPECT_TRUE(is_even(s));
  s.X(30) = s.x(31);  // two values alike: a gap
  decide_axis(s, places);
  EXPECT_FALSE(is_even(s));
}

TEST(EvenAxisRule, BinaryAxes) {
  // The binary32 points of the exact axis from 100 to 1800 in 1602 points
  // are even; one moved by a unit of its last place is not.
  Spectrum s(kMaxPoints);
  s.NPTS = 1602;
  const ExactAxis exact(EvenAxis{{100.0, std::nullopt}, {1800.0, std::nullopt}}, s.NPTS);
  for (std::int32_t I = 1; I <= s.NPTS; ++I) s.X(I) = exact.point(I);
  decide_axis(s);
  EXPECT_TRUE(is_even(s));
  EXPECT_TRUE(even_axis_gives_back(s));
  s.X(700) = std::nextafter(std::nextafter(s.x(700), 0.0f), 0.0f);
  decide_axis(s);
  EXPECT_FALSE(is_even(s));
  s.X(700) = std::numeric_limits<float>::quiet_NaN();
  decide_axis(s);
  EXPECT_FALSE(is_even(s));
  // A zero among them: its interval is 2^-150 wide, the big integers' scale.
  Spectrum z(kMaxPoints);
  z.NPTS = 201;
  const ExactAxis through_zero(EvenAxis{{-10.0, std::nullopt}, {10.0, std::nullopt}}, z.NPTS);
  for (std::int32_t I = 1; I <= z.NPTS; ++I) z.X(I) = through_zero.point(I);
  EXPECT_EQ(z.x(101), 0.0f);
  decide_axis(z);
  EXPECT_TRUE(is_even(z));
  z.X(101) = 1e-30f;
  decide_axis(z);
  EXPECT_FALSE(is_even(z));
}

// The exact abscissae: X(I) rounded once, against binary32 values worked out
// by hand; the digits a fixed field rounds from; the line abscissae of the
// JCAMP-DX writer.
TEST(ExactAxis, RoundsTheExactValueOnce) {
  // FIRSTX=575.17, LASTX=3974.847, 14104 points: point 8 is 575.17 +
  // 3399.677 x 7 / 14103 = 576.857403...
  const ExactAxis a(EvenAxis{{575.17, Decimal{57517, -2}}, {3974.847, Decimal{3974847, -3}}}, 14104);
  EXPECT_EQ(a.point(8), 576.8574f);
  EXPECT_EQ(a.point(1), 575.17f);
  EXPECT_EQ(a.point(14104), 3974.847f);
  // 100 + 278 x 1700 / 1601 = 395.19051...: three decimals 395.191, where the
  // binary32 value 395.1905 would give 395.190.
  const ExactAxis d(EvenAxis{{100.0, std::nullopt}, {1800.0, std::nullopt}}, 1602);
  char field[9];
  recio::edit_fixed(field, 3, d.digits(279));
  EXPECT_EQ(std::string(field, 9), "  395.191");
  EXPECT_EQ(d.scaled(279, -3), 395191);
  // A tie of the line abscissae goes upward: 0.5 and -0.5 over 10^0.
  const ExactAxis t(EvenAxis{{-0.5, std::nullopt}, {0.5, std::nullopt}}, 2);
  EXPECT_EQ(t.scaled(1, 0), 0);
  EXPECT_EQ(t.scaled(2, 0), 1);
  // Ends far apart in scale take the big integers: 1e-300 to 1.
  const ExactAxis w(EvenAxis{{1e-300, std::nullopt}, {1.0, std::nullopt}}, 3);
  EXPECT_EQ(w.point(2), 0.5f);
  EXPECT_EQ(w.point(1), 0.0f);
  // A midpoint between two binary32 values goes to the even one: 2^24 + 1.
  const ExactAxis m(EvenAxis{{0.0, std::nullopt}, {33554434.0, std::nullopt}}, 3);
  EXPECT_EQ(m.point(2), 16777216.0f);
}

// The points of a whole axis at once, from one binary64 estimate of the
// first and the step, are each point as point(I) gives it: decimal and binary
// ends, an axis through zero, ends far apart in scale, midpoints, one point,
// and a few hundred random axes of both kinds of ends.
TEST(ExactAxis, AllPointsAtOnceAreEachPoint) {
  const struct {
    EvenAxis axis;
    std::int64_t n;
  } cases[] = {
      {{{575.17, Decimal{57517, -2}}, {3974.847, Decimal{3974847, -3}}}, 14104},
      {{{4000.0, std::nullopt}, {1952.125, std::nullopt}}, 16384},
      {{{-10.0, std::nullopt}, {10.0, std::nullopt}}, 2001},
      {{{1e-300, std::nullopt}, {1.0, std::nullopt}}, 7},
      {{{0.0, std::nullopt}, {33554434.0, std::nullopt}}, 3},
      {{{4000.0, Decimal{4000, 0}}, {400.6549, Decimal{4006549, -4}}}, 16384},
      {{{1e20, Decimal{1, 20}}, {-1e-5, Decimal{-1, -5}}}, 1001},
      {{{12.5, std::nullopt}, {12.5, std::nullopt}}, 1},
  };
  struct Case {
    EvenAxis axis;
    std::int64_t n;
  };
  std::vector<Case> all_cases;
  for (const auto& c : cases) all_cases.push_back({c.axis, c.n});
  std::mt19937_64 random(20270103);
  for (int k = 0; k < 300; ++k) {
    const auto digits = static_cast<std::int64_t>(random() % 2000000000) - 1000000000;
    const auto digits2 = static_cast<std::int64_t>(random() % 2000000000) - 1000000000;
    const int place = static_cast<int>(random() % 12) - 9;
    const std::int64_t n = 2 + static_cast<std::int64_t>(random() % 3000);
    if (k % 2) {
      const double f = static_cast<double>(digits) * std::pow(10.0, place), l = static_cast<double>(digits2) * std::pow(10.0, place);
      all_cases.push_back({{{f, Decimal{digits, place}}, {l, Decimal{digits2, place}}}, n});
    } else {
      const double f = std::ldexp(static_cast<double>(digits), place * 3), l = std::ldexp(static_cast<double>(digits2), place * 3 + 1);
      all_cases.push_back({{{f, std::nullopt}, {l, std::nullopt}}, n});
    }
  }
  for (const auto& c : all_cases) {
    const ExactAxis a(c.axis, c.n);
    std::vector<float> all(static_cast<std::size_t>(c.n));
    a.points(all);
    for (std::int64_t I = 1; I <= c.n; ++I)
      ASSERT_EQ(std::bit_cast<std::uint32_t>(all[static_cast<std::size_t>(I - 1)]), std::bit_cast<std::uint32_t>(a.point(I)))
          << c.axis.first.value << " to " << c.axis.last.value << ", point " << I << " of " << c.n;
  }
}

}  // namespace
}  // namespace spectrum
