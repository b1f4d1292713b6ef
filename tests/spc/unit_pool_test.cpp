// The unit pool: the lowest free entry wins, 5 and 6 are never handed out,
// a number not handed out gets its console message, and a reading left by a
// failure gives its number back.
#include <gtest/gtest.h>

#include <vector>

#include "recio/runtime.h"
#include "spc/spc_reader.h"
#include "spc/unit_pool.h"
#include "tests/spc/given_back.h"

namespace spc {
namespace {

using spcconv_test::given_back;

TEST(UnitPool, HandsOutTheLowestFreeNumber) {
  recio::Runtime rt(recio::Profile::classic());
  UnitPool pool;
  EXPECT_EQ(pool.GETCHAN(), 1);
  EXPECT_EQ(pool.GETCHAN(), 2);
  EXPECT_EQ(pool.PUTCHAN(rt, 1, recio::Handles::Nothing), recio::kOk);
  EXPECT_EQ(pool.GETCHAN(), 1);  // freed: the lowest again
  (void)pool.PUTCHAN(rt, 1, recio::Handles::Nothing);
  (void)pool.PUTCHAN(rt, 2, recio::Handles::Nothing);
  EXPECT_TRUE(given_back(pool));

  std::vector<std::int32_t> got;
  for (int i = 0; i < 5; ++i) got.push_back(pool.GETCHAN().value_or(-1));
  EXPECT_EQ(got, (std::vector<std::int32_t>{1, 2, 3, 4, 7}));
  (void)pool.PUTCHAN(rt, 7, recio::Handles::Nothing);
  EXPECT_EQ(pool.GETCHAN(), 7);
}

TEST(UnitPool, TwentyFirstRequestFindsNoUnit) {
  UnitPool pool;
  std::optional<std::int32_t> u;
  for (int i = 0; i < 20; ++i) u = pool.GETCHAN();
  EXPECT_EQ(u, 22);
  EXPECT_EQ(pool.GETCHAN(), std::nullopt);
}

TEST(UnitPool, ReturningANumberNotHandedOutWritesTheMessage) {
  recio::Runtime rt(recio::Profile::classic());
  UnitPool pool;
  (void)pool.GETCHAN();
  (void)pool.PUTCHAN(rt, 1, recio::Handles::Nothing);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(pool.PUTCHAN(rt, 5, recio::Handles::Nothing), recio::kOk);
  EXPECT_EQ(pool.PUTCHAN(rt, 1, recio::Handles::Nothing), recio::kOk);  // already freed
  (void)rt.units().console_out().flush();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "PUTCHAN:  UNIT           5 WAS NOT OPEN. \r\nPUTCHAN:  UNIT           1 WAS NOT OPEN. ");
  EXPECT_TRUE(given_back(pool));  // nothing changed
}

// The command line goes on after a failed conversion: a reading that fails
// (here a file that is missing, then one cut short) leaves no number taken.
TEST(UnitPool, AFailedReadingGivesItsNumberBack) {
  recio::Runtime rt(recio::Profile::modern());
  UnitPool pool;
  std::vector<spectrum::Spectrum> out;
  for (int i = 0; i < 25; ++i)
    EXPECT_THROW(read_spc(rt, pool, i % 2 ? "/dev/null" : "/nonexistent/x.spc", spectrum::Selection{1},
                          out),
                 recio::Failure);
  EXPECT_TRUE(given_back(pool));
}

}  // namespace
}  // namespace spc
