// The spectrum's points: read by element from 1 without changing what it
// holds, stored by element as the classic readers store them, and seen
// 0-based and contiguous.
#include <gtest/gtest.h>

#include <vector>

#include "spectrum/spectrum.h"

namespace spectrum {
namespace {

TEST(Spectrum, ReadingAnElementHoldsNothingMore) {
  Spectrum s(kMaxPoints);  // beyond the classic capacity: storage grows with what is stored
  s.NPTS = 3;
  s.X(1) = 10.0f;
  s.Y(1) = -1.0f;
  EXPECT_EQ(s.x(3), 0.0f);  // never stored: 0, and nothing is held for it
  EXPECT_EQ(s.y(2), 0.0f);
  EXPECT_EQ(s.xs().size(), 1u);
  EXPECT_EQ(s.ys().size(), 1u);
  s.X(3) = 30.0f;  // storing grows the storage, the elements between are 0
  EXPECT_EQ(std::vector<float>(s.xs().begin(), s.xs().end()), (std::vector<float>{10.0f, 0.0f, 30.0f}));
  EXPECT_EQ(s.ys().size(), 1u);
  s.NPTS = 2;  // the points are NPTS, whatever the storage holds
  EXPECT_EQ(std::vector<float>(s.xs().begin(), s.xs().end()), (std::vector<float>{10.0f, 0.0f}));
  s.NPTS = -1;  // a classic count below zero holds no point
  EXPECT_TRUE(s.xs().empty());
}

}  // namespace
}  // namespace spectrum
