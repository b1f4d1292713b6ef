// How a classic run ends: the failure that ended it told the classic
// program's way, every unit closed, and the exit code.
#pragma once

#include "recio/failure.h"
#include "recio/runtime.h"

namespace driver {

// Tells the failure that ended the run and returns the exit code. A report
// (F6501, M6104) goes to standard error after what the run wrote to the
// console, and every unit is closed without further reports; a stop's
// message is written to the console on a line of its own, then every unit
// is closed (a failing close is its report) and the console written out. A
// failure met while ending is told in its place.
int end_of_run(recio::Runtime& rt, recio::Failure failure);

}  // namespace driver
