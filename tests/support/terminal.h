// Runs spcconv on a pseudo-terminal, typing each answer once the program has
// shown the prompt it belongs to, and returns the lines the screen shows.
#pragma once

#include <string>
#include <vector>

#include "tests/support/program.h"

namespace spcconv_test {

struct TypedAnswer {
  std::string prompt;  // typed after this text has appeared `times` times
  std::size_t times;
  std::string line;    // what the user types, without the Enter key
};

struct TerminalRun {
  std::vector<std::string> screen;
  std::string raw;  // every byte the terminal received
  int code = -1;
  bool complete = false;  // every prompt appeared in time
};

// The program's standard input, output and error are the terminal; `args`
// is its command line.
TerminalRun run_on_terminal(const Folder& dir, const std::vector<TypedAnswer>& answers,
                            const std::vector<std::string>& args = {});

}  // namespace spcconv_test
