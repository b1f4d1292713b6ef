// Every date form of the JCAMP-DX fixtures and of the files examined, read
// only where it names one day.
#include <gtest/gtest.h>

#include "jcamp/date_text.h"
#include "spectrum/dates.h"

namespace spcconv_test {
namespace {

using spectrum::Date;

TEST(JcampDates, EveryFormOfTheFilesExamined) {
  struct Case {
    const char* date;
    const char* time;
    Date want;
  };
  const Case cases[] = {
      // DATE YY/MM/DD with TIME (4.24), as the fixtures write them.
      {" 95/11/30", " 08:32:13", {1995, 11, 30, 8, 32}},   // compound.jdx
      {" 97/01/01", " 13:24:13", {1997, 1, 1, 13, 24}},    // dupdec1.jdx
      {" 91/06/18", "  10:24.56   ", {1991, 6, 18, 10, 24}},  // pacdec1.jdx
      {"98/10/1", "", {1998, 10, 1, 0, 0}},
      {" 81/ 1/ 3", "", {1981, 1, 3, 0, 0}},
      {"05/02/03", "", {2005, 2, 3, 0, 0}},
      {"49/12/31", "", {2049, 12, 31, 0, 0}},
      {"50/01/01", "", {1950, 1, 1, 0, 0}},
      // YYYY/MM/DD, and LONGDATE (5.01) with its time, a fraction, a zone.
      {"1979/03/13", "", {1979, 3, 13, 0, 0}},
      {"\t2019/03/30 07:14:04.000", "", {2019, 3, 30, 7, 14}},
      {" 1997/08/29  16:47:44.00  +0500", "", {1997, 8, 29, 16, 47}},  // o07.jdx
      {"2024/03/07 09:05:00", "", {2024, 3, 7, 9, 5}},  // as the writer writes it
      {"2021-02-01", "", {2021, 2, 1, 0, 0}},
      // D/M/YYYY and M/D/YYYY where one is above 12: the day.
      {"13/2/1997", "14:55:12", {1997, 2, 13, 14, 55}},  // sqzdupd1.jdx
      {"28/8/2023", "", {2023, 8, 28, 0, 0}},
      {"2/13/1997", "", {1997, 2, 13, 0, 0}},
      {"5/5/2020", "", {2020, 5, 5, 0, 0}},  // read either way, one day
      // A month's name, a weekday, a time and a zone.
      {"30 Aug 2007 09:19:36", "", {2007, 8, 30, 9, 19}},
      {" Thu Mar 28 10:10:00 CET 2013", "", {2013, 3, 28, 10, 10}},
      {"Mon Feb 01 15:24:11 2021", "", {2021, 2, 1, 15, 24}},
      {"Tue Mar 05 10:11:00 2013", "", {2013, 3, 5, 10, 11}},
      {"Wed, Sep 22, 2010", "", {2010, 9, 22, 0, 0}},
      {"22 September 2010", "", {2010, 9, 22, 0, 0}},
      {"Sept 22 2010 2:56 PM", "", {2010, 9, 22, 14, 56}},
      {"2001/02/03", "2:56:01 PM\"", {2001, 2, 3, 14, 56}},
      {"2001/02/03", "12:30 AM", {2001, 2, 3, 0, 30}},
      {"2001/02/03", "12:30 PM", {2001, 2, 3, 12, 30}},
      {"2001/02/03", "18:09:14.00", {2001, 2, 3, 18, 9}},
      {"2001/02/03", "25:00", {2001, 2, 3, 0, 0}},    // a TIME of no hour leaves the day at 00:00
      {"2001/02/03", "noon", {2001, 2, 3, 0, 0}},
      {"Sat Feb 03 14:15 2001", "18:00", {2001, 2, 3, 14, 15}},  // the date's own time first
      // No date: read two ways, or none.
      {"4/5/2020", "", {}},                            // April or May
      {"Thu Mar 05 10:11:00 2013", "", {}},            // 2013-03-05 was a Tuesday
      {"1964", "", {}},                                // a year alone
      {" GX d_t=\"Wed, Sep 22, 2010", "", {}},         // a vendor's text
      {"Mar 2013", "", {}},
      {"28 Mar 13", "", {}},                           // two short numbers beside a month
      {"Mar 28 Apr 2013", "", {}},
      {"30 Aug 2007 29:19:36", "", {}},                // a time of no hour in the date itself
      {"30 Aug 2007 9:1", "", {}},
      {"117/03/27", "", {}},
      {"2013/02/29", "", {}},
      {"1969/12/31 18:00:00", "", {}},                 // Unix time zero in a US time zone
      {"Wed Dec 31 18:00:00 CST 1969", "", {}},
      {"1970/01/01 00:00:00", "", {}},
      {"1899/12/31", "", {}},
      {"2013/03/28 10:10:00 +0100 extra", "", {}},
      {"", "10:00", {}},
      {"0", "", {}},
      {"2013/03/28/12", "", {}},
      {"99999999999/1/1", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.date + "' '" + c.time + "'");
    EXPECT_EQ(jcamp::date_of(c.date, c.time), c.want);
  }
}

}  // namespace
}  // namespace spcconv_test
