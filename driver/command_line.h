// The command line for scripts: conversions given as options and file names,
// run with the dialogue's readers, writers and reports but without asking
// anything. Used when the first argument starts with '-'.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "driver/session.h"
#include "recio/runtime.h"

namespace driver {

struct CommandLine {
  enum class Action { Convert, Help, Version };
  Action action = Action::Convert;
  std::optional<std::int32_t> from;  // -f: the input format code
  std::optional<std::int32_t> to;    // -t: the output format code
  std::optional<std::string> output; // -o: the one output
  std::string memo;                  // -m
  std::vector<std::string> inputs;
};

// The command line, or the reason it is wrong.
struct Parsed {
  CommandLine line;
  std::string error;  // empty when the line is right
};
Parsed parse_command_line(std::span<const std::string> args);

// One conversion of the command line: the names and format codes it gives.
struct Job {
  std::string in, out;
  std::int32_t ITYPIN = 0, ITYPOUT = 0;
};
// The conversions of a command line in order, or the reason one cannot be
// made (a format that the extension does not tell, an output that is its input).
struct Planned {
  std::vector<Job> jobs;
  std::string error;
};
Planned plan_jobs(const CommandLine& line);

// Runs the command line and ends the program: 0 when every conversion is
// done, 1 from the first that fails (the files before it are complete), 2 for
// a wrong command line.
[[noreturn]] void run_command_line(recio::Runtime& rt, std::span<const std::string> args, Session& s);

}  // namespace driver
