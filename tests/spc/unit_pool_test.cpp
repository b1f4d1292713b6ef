// The unit pool: the lowest free entry wins, 5 and 6 are never handed out,
// a number not handed out gets its console message, and a reading left by a
// failure gives its number back.
#include <gtest/gtest.h>

#include <vector>

#include "recio/runtime.h"
#include "spc/spc_reader.h"
#include "spc/unit_pool.h"
#include "tests/spc/pool_numbers.h"

namespace spc {
namespace {

using testing::kEveryNumber;
using testing::take_every_number;

TEST(UnitPool, HandsOutTheLowestFreeNumber) {
  recio::Runtime rt(recio::Profile::classic());
  UnitPool pool;
  EXPECT_EQ(pool.GETCHAN(), 1);
  EXPECT_EQ(pool.GETCHAN(), 2);  // 1 is taken
  EXPECT_EQ(pool.PUTCHAN(rt, 1, recio::Handles::Nothing), recio::kOk);
  EXPECT_EQ(pool.GETCHAN(), 1);  // given back, the lowest again

  std::vector<std::int32_t> got;
  for (int i = 0; i < 3; ++i) got.push_back(pool.GETCHAN().value_or(-1));
  EXPECT_EQ(got, (std::vector<std::int32_t>{3, 4, 7}));  // 5 and 6 are the dialogue's
  (void)pool.PUTCHAN(rt, 7, recio::Handles::Nothing);
  EXPECT_EQ(pool.GETCHAN(), 7);
}

TEST(UnitPool, TwentyFirstRequestFindsNoUnit) {
  UnitPool pool;
  EXPECT_EQ(take_every_number(pool), kEveryNumber);
  EXPECT_EQ(pool.GETCHAN(), std::nullopt);
}

// A number not handed out gets the console message and changes nothing: the
// pool still hands out its twenty numbers, each once.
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
  EXPECT_EQ(take_every_number(pool), kEveryNumber);
}

// The command line goes on after a failed conversion: a reading that fails
// (here a file that is missing, then one cut short) leaves no number taken.
// Its unit is left to whoever catches the failure, as every failure leaves
// its units (the library's calls each have a runtime of their own).
TEST(UnitPool, AFailedReadingGivesItsNumberBack) {
  recio::Runtime rt(recio::Profile::modern());
  UnitPool pool;
  std::vector<spectrum::Spectrum> out;
  for (int i = 0; i < 25; ++i)
    EXPECT_THROW(read_spc(rt, pool, i % 2 ? "/dev/null" : "/nonexistent/x.spc", spectrum::Selection{1}, out),
                 recio::Failure);
  EXPECT_EQ(take_every_number(pool), kEveryNumber);
}

}  // namespace
}  // namespace spc
