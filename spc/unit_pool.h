// The pool of unit numbers that the SPC reader and writer draw on: GETCHAN
// hands out the lowest free number, PUTCHAN closes the unit and frees it. The
// pool's data block is the runtime's (recio::UnitPool).
#pragma once

#include <cstdint>
#include <string_view>

#include "recio/runtime.h"

namespace spc {

// ISTAT: 1 success, 13 no unit free.
void GETCHAN(recio::Runtime& rt, std::int32_t& IUNIT, std::int32_t& ISTAT);
// ISTAT: 1 success, -1 the close failed (the entry is freed all the same). A
// number not handed out gets a console message and changes nothing.
void PUTCHAN(recio::Runtime& rt, const std::int32_t& IUNIT, std::int32_t& ISTAT);

// Takes a unit from the pool and opens the file on it as a byte file: an
// existing one only (the reader), or one created empty when missing (the
// writer). A failing open stops the program with the message, and the unit
// is not returned: the run ends there.
enum class PoolOpen { Existing, CreateIfMissing };
std::int32_t open_on_pool_unit(recio::Runtime& rt, std::string_view FNAME, PoolOpen how, std::string_view failure);

}  // namespace spc
