// The one rule of what a date is, which every reader's dates pass: the
// readers take the fields a file gives, and a date comes out of them only
// when they name one day, never a guess.
#pragma once

#include <cstdint>
#include <string>

#include "spectrum/spectrum.h"

namespace spectrum {

// The date of these fields, or no date (all zero) when they name none: a day
// of the Gregorian calendar from 1900 to 2099 at an hour and minute of that
// day. 1969-12-31 and 1970-01-01 are no date either: they are the zero of
// Unix time shown in some time zone, which files carry where they mean none.
Date calendar_date(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour, std::int64_t minute);

// Seconds since 1970-01-01 00:00 UTC as a date to the minute, by the rule above.
Date unix_time_date(std::int64_t seconds);

// The day of the week of a day of the calendar: 0 Sunday to 6 Saturday.
int weekday(std::int64_t year, std::int64_t month, std::int64_t day);

// Date fields as --info shows them, Y-MM-DD HH:MM: the year with all its
// digits and no more (2017, or 117 for a field that holds 117).
std::string date_text(const Date& d);

}  // namespace spectrum
