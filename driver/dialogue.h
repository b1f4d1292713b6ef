// The console dialogue of a run: the start-up notices, the mode question, the
// interactive conversions, and batch mode.
#pragma once

#include "driver/session.h"

namespace driver {

void startup_notices();
// Asks until the answer is K, k, F or f; true for keyboard mode.
bool ask_mode(Session& s);
void run_interactive(Session& s);
void run_batch(Session& s);

}  // namespace driver
