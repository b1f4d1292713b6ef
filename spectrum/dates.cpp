/*
 * Checks date fields against the calendar and turns Unix seconds into such fields, by way of a day
 * count in which 1970-01-01 is day 0. unix_time_date passes its result through calendar_date, so
 * both meet the same limits; weekday takes the same count modulo 7.
 */
#include "spectrum/dates.h"

#include <span>

#include "recio/field_edit.h"

namespace spectrum {
namespace {

// Days from 1970-01-01 to a day of the proleptic Gregorian calendar, and
// back: the calendar counted in eras of 400 years from March.
std::int64_t days_from_civil(std::int64_t y, std::int64_t m, std::int64_t d) {
  // January and February count with the year before, so a leap day ends its year and shifts no
  // later month. 1970-01-01 becomes day 306 of year 369 in era 4: 584388 + 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  std::int64_t year, month, day;
};

Civil civil_from_days(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing: the last day of an era, 146096, becomes 145999 and
  // gives year 399, not 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp + (mp < 10 ? 3 : -9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

std::int64_t days_in_month(std::int64_t y, std::int64_t m) {
  static constexpr std::int64_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

// The integer's digits, at least `least` of them (I0 and I2.2).
std::string digits(std::int64_t v, int least) {
  char field[recio::kIntegerMaxLength];
  recio::edit_integer(std::span<char>(field, sizeof field), v, least);
  std::string_view s(field, sizeof field);
  return std::string(s.substr(s.find_first_not_of(' ')));
}

}  // namespace

Date calendar_date(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour, std::int64_t minute) {
  // The month is tested before days_in_month uses it as an index.
  if (year < 1900 || year > 2099 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return {};
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return {};
  const std::int64_t days = days_from_civil(year, month, day);
  if (days == -1 || days == 0) return {};  // 1969-12-31, 1970-01-01
  return {static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day),
          static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute)};
}

Date unix_time_date(std::int64_t seconds) {
  // Rounds down for negative seconds: -86401 gives day -2 and second 86399, which is 1969-12-30
  // 23:59.
  const std::int64_t days = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
  const std::int64_t of_day = seconds - days * 86400;
  const Civil c = civil_from_days(days);
  return calendar_date(c.year, c.month, c.day, of_day / 3600, of_day % 3600 / 60);
}

int weekday(std::int64_t year, std::int64_t month, std::int64_t day) {
  const std::int64_t w = (days_from_civil(year, month, day) + 4) % 7;  // 1970-01-01 was a Thursday
  // The remainder keeps the sign: 1969-12-27 is day -5, which leaves -1 and becomes 6, Saturday.
  return static_cast<int>(w < 0 ? w + 7 : w);
}

std::string date_text(const Date& d) {
  return digits(d.year, 1) + "-" + digits(d.month, 2) + "-" + digits(d.day, 2) + " " + digits(d.hour, 2) + ":" +
         digits(d.minute, 2);
}

}  // namespace spectrum
