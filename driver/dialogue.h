// The console dialogue of a run: the start-up notices, the mode question, the
// interactive conversions, and batch mode.
#pragma once

#include <span>
#include <string>

#include "driver/session.h"
#include "recio/runtime.h"

namespace driver {

// The whole run: a script's command line when its first argument is an
// option, else the dialogue by the classic profile (the arguments then
// answer empty file names). Returns the exit code.
int run(recio::ProcessFacts facts);

void startup_notices(recio::Runtime& rt);
// Asks until the answer is K, k, F or f; true for keyboard mode.
bool ask_mode(recio::Runtime& rt, Session& s);
void run_interactive(recio::Runtime& rt, Session& s);
// Asks for the job file, opens it on unit 7 and runs its jobs.
void run_batch(recio::Runtime& rt, Session& s);

// Runs the jobs of the job file open on unit 7.
void run_jobs(recio::Runtime& rt, Session& s);

}  // namespace driver
