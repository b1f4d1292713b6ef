// The one unit number the record layer itself reserves. The numbers that are
// connected belong to their users: the dialogue's and the job file's in
// driver/unit_numbers.h, the SPC routines' in their pool (spc/unit_pool.h).
#pragma once

#include <cstdint>

namespace recio {

// The console in statements that name no unit; no open can give this number.
constexpr int kConsole = 1 << 20;

}  // namespace recio
