// The unit numbers the program uses, in one place.
#pragma once

#include <array>
#include <cstdint>

namespace recio {

// The console in statements that name no unit; no open can give this number.
constexpr int kConsole = 1 << 20;

// The pool that the SPC reader and writer take their units from; 5 and 6 are
// not in it. The SPC routines take one unit at a time, so only unit 1 is
// ever handed out.
constexpr std::array<std::int32_t, 20> kPoolUnits = {1,  2,  3,  4,  7,  8,  9,  10, 11, 12,
                                                     13, 14, 15, 16, 17, 18, 19, 20, 21, 22};

}  // namespace recio
