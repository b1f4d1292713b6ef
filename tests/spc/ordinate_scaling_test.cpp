// An integer ordinate V of an SPC file is V x 2^shift rounded once to
// binary32, subnormals included; beyond the largest value it is the
// overflow report.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "recio/runtime.h"
#include "spc/spc_header.h"
#include "tests/recio/ended.h"

namespace spc {
namespace {

// Each row scales one integer and checks two things: the code the call ended with and, where a
// value is expected, its exact bits. The rows sit on rounding boundaries: 0x1000003 with shift 0
// is 16777219, midway between 16777218 and 16777220, and the even significand gives 16777220, or
// 0x4b800002.
TEST(OrdinateScaling, RoundsTheExactProductOnce) {
  constexpr int kNone = -1, kOverflow = 132;
  struct Case {
    std::int32_t v, shift;
    // Unused in the kOverflow rows, whose 0 only fills the column.
    std::uint32_t want;
    int code;
    const char* why;
  } cases[] = {
      {0x5ffffff, -175, 0x00000001, kNone, "just below 1.5 x 2^-149: down; rounding V to 24 bits first gives the tie, up"},
      {3, -151, 0x00000001, kNone, "0.75 x 2^-149: up to the smallest subnormal"},
      {1, -150, 0x00000000, kNone, "half the smallest subnormal: the tie goes to zero"},
      {-1, -150, 0x80000000, kNone, "and keeps its sign"},
      {-5, -401, 0x80000000, kNone, "far below every binary32 value"},
      {0x1000001, 0, 0x4b800000, kNone, "2^24 + 1: the tie goes to even, below"},
      {0x1000003, 0, 0x4b800002, kNone, "2^24 + 3: the tie goes to even, above"},
      {0x7fffffff, 96, 0x7f000000, kNone, "the largest 31-bit value at the last unchecked scale"},
      {0xffffff, 104, 0x7f7fffff, kNone, "the largest binary32 value"},
      {0x1fffffd, 103, 0x7f7ffffe, kNone, "a tie below the largest value"},
      {0x1ffffff, 103, 0, kOverflow, "the rounding threshold: the tie goes to 2^128"},
      {INT32_MIN, 97, 0, kOverflow, "-2^128"},
      {1, 201, 0, kOverflow, "beyond every scale the program multiplies out"},
  };
  // One runtime serves every row, so rows after an overflow run on a runtime that has already
  // reported one.
  recio::Runtime rt{recio::Profile::classic()};
  for (const Case& c : cases) {
    float got = 0;
    recio::testing::Ended e = recio::testing::ended([&] { got = scaled_ordinate(rt, c.v, c.shift); });
    EXPECT_EQ(e.code, c.code) << c.why;
    if (c.code == kNone) {
      // Bits are compared because -0.0f == 0.0f holds, which would hide a lost sign in the
      // 0x80000000 rows.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got), c.want) << c.why << ": " << got;
    }
  }
}

}  // namespace
}  // namespace spc
