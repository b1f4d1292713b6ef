// The console dialogue of a run: the start-up notices, the mode question, the
// interactive conversions, and batch mode.
#pragma once

#include "driver/session.h"

namespace driver {

void startup_notices();
// Asks until the answer is K, k, F or f; true for keyboard mode.
bool ask_mode(Session& s);
void run_interactive(Session& s);
// Asks for the job file, opens it on unit 7 and runs its jobs.
void run_batch(Session& s);

constexpr int kJobUnit = 7;
// Runs the jobs of the job file open on unit 7.
void run_jobs(Session& s);

}  // namespace driver
