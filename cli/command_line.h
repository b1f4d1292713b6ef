// The command line: conversions given as options and file names, each input
// converted or failed on its own, for scripts and the tools beside it.
#pragma once

#include <span>
#include <string>

#include "recio/runtime.h"

namespace cli {

// Runs the command line and returns its exit status: 0 when every input
// converted, 1 when any failed, 2 for a wrong command line.
int run_command_line(std::span<const std::string> args);

}  // namespace cli
