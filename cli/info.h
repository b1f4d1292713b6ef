// --info: what each input holds, without converting it, as `key: value`
// lines on standard output that a user reads and a script can grep.
#pragma once

#include <span>

#include "cli/messages.h"
#include "cli/plan.h"

namespace cli {

// Prints the lines of each job's input; returns how many could not be read
// (each reported).
int print_info(std::span<const Job> jobs, Reporter& reporter);

}  // namespace cli
