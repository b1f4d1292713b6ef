// The unit numbers the program uses, in one place.
#pragma once

#include <cstdint>

namespace recio {

// The console in statements that name no unit; no open can give this number.
constexpr int kConsole = 1 << 20;

}  // namespace recio
