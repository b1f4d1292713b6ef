// The unit pool: the lowest free entry wins, 5 and 6 are never handed out,
// and a number not handed out gets its console message.
#include <gtest/gtest.h>

#include "recio/units.h"
#include "spc/unit_pool.h"

namespace spc {
namespace {

class UnitPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { unit_pool() = UnitPool{}; }
};

TEST_F(UnitPoolTest, HandsOutTheLowestFreeNumber) {
  std::int32_t u = -5, s = 0;
  GETCHAN(u, s);
  EXPECT_EQ(u, 1);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(unit_pool().NFREE, 19);
  EXPECT_EQ(unit_pool().INUSE[0], 1);
  PUTCHAN(1, s);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(unit_pool().NFREE, 20);
  EXPECT_EQ(unit_pool().INUSE[0], 0);

  std::vector<std::int32_t> got;
  for (int i = 0; i < 5; ++i) GETCHAN(u, s), got.push_back(u);
  EXPECT_EQ(got, (std::vector<std::int32_t>{1, 2, 3, 4, 7}));
  PUTCHAN(7, s);
  GETCHAN(u, s);
  EXPECT_EQ(u, 7);
}

TEST_F(UnitPoolTest, TwentyFirstRequestFindsNoUnit) {
  std::int32_t u = 0, s = 0;
  for (int i = 0; i < 20; ++i) GETCHAN(u, s);
  EXPECT_EQ(u, 22);
  u = -3;
  GETCHAN(u, s);
  EXPECT_EQ(s, 13);
  EXPECT_EQ(u, -3);
}

TEST_F(UnitPoolTest, ReturningANumberNotHandedOutWritesTheMessage) {
  std::int32_t u = 0, s = 0;
  GETCHAN(u, s);
  PUTCHAN(1, s);
  ::testing::internal::CaptureStdout();
  PUTCHAN(5, s);
  EXPECT_EQ(s, 1);
  PUTCHAN(1, s);  // already freed
  EXPECT_EQ(s, 1);
  (void)recio::UnitTable::get().console_out().flush();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "PUTCHAN:  UNIT           5 WAS NOT OPEN. \r\nPUTCHAN:  UNIT           1 WAS NOT OPEN. ");
  EXPECT_EQ(unit_pool().NFREE, 20);
}

}  // namespace
}  // namespace spc
