// Every date word and date field of the SPC files examined, read as a date
// only where they name one day.
#include <gtest/gtest.h>

#include "spc/spc_header.h"
#include "spectrum/dates.h"

namespace spcconv_test {
namespace {

using spectrum::Date;

std::uint32_t packed(std::uint32_t y, std::uint32_t mo, std::uint32_t d, std::uint32_t h, std::uint32_t mi) {
  return y << 20 | mo << 16 | d << 11 | h << 6 | mi;
}

TEST(SpcDates, EveryDateWordOfTheFilesExamined) {
  struct Case {
    std::uint32_t fdate;
    Date want;
  };
  const Case cases[] = {
      {0x7CB49254, {1995, 4, 18, 9, 20}},                        // Ft-ir.spc
      {0x7CC2A0FB, {1996, 2, 20, 3, 59}},                        // NMR_SPC.SPC
      {0x0753DB96, {2017, 3, 27, 14, 22}},                       // 20170410EDL_L01_cell01_c1.spc: 117
      {packed(113, 11, 5, 8, 0), {2013, 11, 5, 8, 0}},           // years since 1900, as 11 files hold them
      {packed(115, 1, 31, 0, 1), {2015, 1, 31, 0, 1}},
      {packed(116, 2, 29, 23, 59), {2016, 2, 29, 23, 59}},
      {packed(1, 1, 1, 0, 0), {1901, 1, 1, 0, 0}},
      {packed(199, 12, 31, 0, 0), {2099, 12, 31, 0, 0}},
      {packed(1900, 6, 1, 0, 0), {1900, 6, 1, 0, 0}},
      {packed(2099, 6, 1, 0, 0), {2099, 6, 1, 0, 0}},
      {0x53215A98, {2014, 3, 13, 7, 13}},                        // a Unix time; its fields say 1330-01-11 10:24
      {packed(200, 0, 0, 0, 0), {1976, 8, 24, 6, 13}},           // 209715200 s: the first such word
      {packed(1899, 15, 31, 31, 63), {2033, 2, 17, 23, 6}},      // 1992294399 s: the last
      {0x00005000, {}},                                          // m_evenz.spc: a day alone
      {0, {}},
      {packed(1969, 12, 31, 18, 0), {}},                         // Unix time zero in a US time zone
      {packed(1970, 1, 1, 0, 0), {}},
      {packed(0, 3, 27, 14, 22), {}},                            // no year
      {packed(2100, 1, 1, 0, 0), {}},
      {packed(4095, 1, 1, 0, 0), {}},
      {packed(2017, 2, 30, 0, 0), {}},
      {packed(2017, 13, 1, 0, 0), {}},
      {packed(2017, 3, 27, 24, 0), {}},
      {packed(2017, 3, 27, 14, 60), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.fdate);
    EXPECT_EQ(spc::date_of_fdate(c.fdate), c.want);
  }
}

// The old header keeps its fields in bytes of their own: no Unix time fits them.
TEST(SpcDates, EveryDateOfTheOldHeadersExamined) {
  struct Case {
    Date fields;
    Date want;
  };
  const Case cases[] = {
      {{113, 5, 24, 10, 32}, {2013, 5, 24, 10, 32}},  // doerner.spc
      {{92, 5, 14, 20, 19}, {1992, 5, 14, 20, 19}},   // m_ordz.spc (year word 505Ch, the Z code beside it)
      {{1997, 3, 4, 5, 6}, {1997, 3, 4, 5, 6}},       // year word 57CDh
      {{1330, 1, 11, 10, 24}, {}},
      {{250, 1, 1, 0, 0}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(spectrum::date_text(c.fields));
    EXPECT_EQ(spc::date_of_fields(c.fields), c.want);
  }
  // Written, every date packs and reads back whole.
  for (const Date& d : {Date{2017, 3, 27, 14, 22}, Date{1900, 1, 1, 0, 0}, Date{2099, 12, 31, 23, 59}})
    EXPECT_EQ(spc::date_of_fdate(spc::pack_date(d)), d);
}

}  // namespace
}  // namespace spcconv_test
