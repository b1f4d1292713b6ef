// The date of a JCAMP-DX file's DATE, TIME and LONGDATE records: the forms
// the standard defines and the forms real files carry, each read only where
// it names one day. A text that reads two ways (4/5/2020), or none, is no
// date; spectrum/dates.h says which days are dates at all.
#pragma once

#include <string_view>

#include "spectrum/spectrum.h"

namespace jcamp {

// A date text, with the TIME record's text for a date that holds no time:
//   YY/MM/DD (4.24, also unpadded: 98/10/1, 81/ 1/ 3; 50 to 99 are 19YY),
//   YYYY/MM/DD, and LONGDATE's YYYY/MM/DD HH:MM:SS[.SSSS] [zone];
//   D/M/YYYY or M/D/YYYY where one of the two is above 12 (the day);
//   day month-name year, month-name day year, with a weekday, a time and a
//   zone where the text gives them (Thu Mar 28 10:10:00 CET 2013,
//   30 Aug 2007 09:19:36, Wed, Sep 22, 2010): a weekday must be the date's.
// '/', '-', '.', ',', quotes and blanks separate the fields; a time is H:MM
// with optional :SS, a fraction and AM or PM, read to the minute. A year
// alone, a word of no date form, or a time of no hour of the day in the
// date's own text give no date; a TIME record that holds no time leaves the
// day at 00:00.
spectrum::Date date_of(std::string_view date, std::string_view time = {});

}  // namespace jcamp
