// The unit pool: the lowest free entry wins, 5 and 6 are never handed out,
// and a number not handed out gets its console message.
#include <gtest/gtest.h>

#include "recio/runtime.h"
#include "spc/unit_pool.h"

namespace spc {
namespace {

TEST(UnitPool, HandsOutTheLowestFreeNumber) {
  recio::Runtime rt;
  std::int32_t u = -5, s = 0;
  GETCHAN(rt, u, s);
  EXPECT_EQ(u, 1);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(rt.pool().NFREE, 19);
  EXPECT_EQ(rt.pool().INUSE[0], 1);
  PUTCHAN(rt, 1, s);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(rt.pool().NFREE, 20);
  EXPECT_EQ(rt.pool().INUSE[0], 0);

  std::vector<std::int32_t> got;
  for (int i = 0; i < 5; ++i) GETCHAN(rt, u, s), got.push_back(u);
  EXPECT_EQ(got, (std::vector<std::int32_t>{1, 2, 3, 4, 7}));
  PUTCHAN(rt, 7, s);
  GETCHAN(rt, u, s);
  EXPECT_EQ(u, 7);
}

TEST(UnitPool, TwentyFirstRequestFindsNoUnit) {
  recio::Runtime rt;
  std::int32_t u = 0, s = 0;
  for (int i = 0; i < 20; ++i) GETCHAN(rt, u, s);
  EXPECT_EQ(u, 22);
  u = -3;
  GETCHAN(rt, u, s);
  EXPECT_EQ(s, 13);
  EXPECT_EQ(u, -3);
}

TEST(UnitPool, ReturningANumberNotHandedOutWritesTheMessage) {
  recio::Runtime rt;
  std::int32_t u = 0, s = 0;
  GETCHAN(rt, u, s);
  PUTCHAN(rt, 1, s);
  ::testing::internal::CaptureStdout();
  PUTCHAN(rt, 5, s);
  EXPECT_EQ(s, 1);
  PUTCHAN(rt, 1, s);  // already freed
  EXPECT_EQ(s, 1);
  (void)rt.units().console_out().flush();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "PUTCHAN:  UNIT           5 WAS NOT OPEN. \r\nPUTCHAN:  UNIT           1 WAS NOT OPEN. ");
  EXPECT_EQ(rt.pool().NFREE, 20);
}

}  // namespace
}  // namespace spc
