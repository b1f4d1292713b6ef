// The one rule of what a date is: a day of the calendar from 1900 to 2099
// with its hour and minute, never Unix time zero.
#include <gtest/gtest.h>

#include "spectrum/dates.h"

namespace spcconv_test {
namespace {

using spectrum::Date;

TEST(Dates, OnlyADayOfTheCalendarIsADate) {
  struct Case {
    int year, month, day, hour, minute;
    Date want;
  };
  const Case cases[] = {
      {2017, 3, 27, 14, 22, {2017, 3, 27, 14, 22}},
      {1900, 1, 1, 0, 0, {1900, 1, 1, 0, 0}},
      {2099, 12, 31, 23, 59, {2099, 12, 31, 23, 59}},
      {2000, 2, 29, 0, 0, {2000, 2, 29, 0, 0}},  // a leap day of a century divisible by 400
      {2012, 2, 29, 5, 6, {2012, 2, 29, 5, 6}},
      {1900, 2, 29, 0, 0, {}},                   // 1900 was no leap year
      {2013, 2, 29, 0, 0, {}},
      {2013, 4, 31, 0, 0, {}},
      {1899, 12, 31, 0, 0, {}},
      {2100, 1, 1, 0, 0, {}},
      {1330, 1, 11, 10, 24, {}},
      {117, 3, 27, 14, 22, {}},                  // a field's years since 1900 are its reader's to add
      {0, 0, 10, 0, 0, {}},                      // a day alone
      {2017, 0, 27, 0, 0, {}},
      {2017, 13, 1, 0, 0, {}},
      {2017, 3, 0, 0, 0, {}},
      {2017, 3, 27, 24, 0, {}},
      {2017, 3, 27, 23, 60, {}},
      {2017, 3, 27, -1, 0, {}},
      {1969, 12, 31, 18, 0, {}},                 // Unix time zero in a US time zone
      {1969, 12, 31, 0, 0, {}},
      {1970, 1, 1, 0, 0, {}},
      {1970, 1, 1, 9, 0, {}},
      {1970, 1, 2, 0, 0, {1970, 1, 2, 0, 0}},
      {1969, 12, 30, 23, 59, {1969, 12, 30, 23, 59}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(spectrum::date_text(Date{static_cast<std::uint16_t>(c.year), static_cast<std::uint8_t>(c.month),
                                          static_cast<std::uint8_t>(c.day), static_cast<std::uint8_t>(c.hour),
                                          static_cast<std::uint8_t>(c.minute)}));
    const Date d = spectrum::calendar_date(c.year, c.month, c.day, c.hour, c.minute);
    EXPECT_EQ(d, c.want);
    EXPECT_EQ(d.known(), c.want.year != 0);
  }
}

TEST(Dates, UnixTimesAndWeekdays) {
  EXPECT_EQ(spectrum::unix_time_date(0x53215A98), (Date{2014, 3, 13, 7, 13}));  // 1394694808 s
  EXPECT_EQ(spectrum::unix_time_date(951782400), (Date{2000, 2, 29, 0, 0}));
  EXPECT_EQ(spectrum::unix_time_date(4102444799), (Date{2099, 12, 31, 23, 59}));
  EXPECT_EQ(spectrum::unix_time_date(4102444800), Date{});  // 2100
  EXPECT_EQ(spectrum::unix_time_date(0), Date{});
  EXPECT_EQ(spectrum::unix_time_date(-6 * 3600), Date{});  // 1969-12-31 18:00 UTC
  EXPECT_EQ(spectrum::unix_time_date(-2208988800 - 1), Date{});  // 1899-12-31 23:59:59
  EXPECT_EQ(spectrum::unix_time_date(-2208988800), (Date{1900, 1, 1, 0, 0}));
  EXPECT_EQ(spectrum::weekday(1970, 1, 1), 4);    // Thursday
  EXPECT_EQ(spectrum::weekday(2013, 3, 28), 4);   // Thursday
  EXPECT_EQ(spectrum::weekday(2013, 3, 5), 2);    // Tuesday
  EXPECT_EQ(spectrum::weekday(2021, 2, 1), 1);    // Monday
  EXPECT_EQ(spectrum::weekday(1900, 1, 1), 1);    // Monday
  EXPECT_EQ(spectrum::weekday(1969, 12, 28), 0);  // Sunday
}

TEST(Dates, TheirTextShowsTheFieldsAsTheyAre) {
  EXPECT_EQ(spectrum::date_text({2017, 3, 27, 14, 22}), "2017-03-27 14:22");
  EXPECT_EQ(spectrum::date_text({117, 3, 27, 4, 2}), "117-03-27 04:02");
  EXPECT_EQ(spectrum::date_text({0, 0, 10, 0, 0}), "0-00-10 00:00");
  EXPECT_EQ(spectrum::date_text({4095, 15, 31, 31, 63}), "4095-15-31 31:63");
}

}  // namespace
}  // namespace spcconv_test
