// The pool of unit numbers that the SPC reader and writer draw on: GETCHAN
// hands out the lowest free number, PUTCHAN closes the unit and frees it.
#pragma once

#include <cstdint>
#include <string_view>

namespace spc {

struct UnitPool {
  static constexpr int kEntries = 20;
  std::int32_t UNITS[kEntries] = {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
  std::int32_t INUSE[kEntries] = {};
  std::int32_t NFREE = kEntries;
};

// The program-wide pool, set up once at program start.
UnitPool& unit_pool();

// ISTAT: 1 success, 13 no unit free.
void GETCHAN(std::int32_t& IUNIT, std::int32_t& ISTAT);
// ISTAT: 1 success, -1 the close failed (the entry is freed all the same). A
// number not handed out gets a console message and changes nothing.
void PUTCHAN(const std::int32_t& IUNIT, std::int32_t& ISTAT);

// Takes a unit from the pool and opens the file on it as a byte file: an
// existing one only (the reader), or one created empty when missing (the
// writer). A failing open stops the program with the message, and the unit
// is not returned: the run ends there.
enum class PoolOpen { Existing, CreateIfMissing };
std::int32_t open_on_pool_unit(std::string_view FNAME, PoolOpen how, std::string_view failure);

}  // namespace spc
