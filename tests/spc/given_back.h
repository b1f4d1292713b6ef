// Whether the SPC routines gave back every number of the pool they took:
// they take one at a time, so the first number handed out is 1 again.
#pragma once

#include "spc/unit_pool.h"

namespace spcconv_test {

inline bool given_back(spc::UnitPool pool) { return pool.GETCHAN() == 1; }

}  // namespace spcconv_test
