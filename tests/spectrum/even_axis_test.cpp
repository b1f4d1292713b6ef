// The even axis's arithmetic where the rounding to 64 bits decides the
// binary32 result: each case gives another value where the expression is
// rounded once, or through binary64, or through binary128 (the long double
// of ARM), and the conditions and NaNs as x87 gives them.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "recio/runtime.h"
#include "spectrum/even_axis.h"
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
  recio::Runtime rt;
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
  recio::Runtime rt;
  for (const Case& c : cases) check(c, [&] { return axis_point(rt, f(c.a), f(c.b), c.n); });
}

TEST(EvenAxis, RebuildingReportsWhatAnyPointRaised) {
  // An infinite last abscissa makes an infinite spacing: the first point is
  // 1 - 0 x infinity, an invalid operation; the others are infinite.
  recio::Runtime rt;
  Spectrum s;
  s.XFIRST = 1.0f;
  s.XLAST = f(0xff800000);
  s.NPTS = 3;
  EXPECT_EQ(ended([&] { rebuild_even_axis(rt, s); }).code, kInvalid);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(s.x(3)), 0xff800000u);
}

}  // namespace
}  // namespace spectrum
