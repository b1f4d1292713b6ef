// Runs the real spcconv binary in a temporary folder with a given standard
// input and command line, and returns its exact output bytes and exit code.
#pragma once

#include <csignal>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/folder.h"

namespace spcconv_test {

struct Outcome {
  std::string out;
  std::string err;
  int code = -1;           // exit code, or 128 + signal number
  long max_rss_kb = 0;     // the most memory the program held
  bool timed_out = false;  // killed after RunOptions::timeout_seconds
};

struct RunOptions {
  bool as_pipe = false;       // standard input through a pipe instead of a file
  bool unprivileged = false;  // when the tests run as root, run the program as nobody
  bool close_stdout = false;  // start the program with descriptor 1 closed
  bool close_stderr = false;  // ... with descriptor 2 closed
  int endless_stdin = -1;     // a byte value: standard input is a pipe that gives it for ever
  long file_size_limit = 0;   // bytes a file may grow to (ulimit -f), 0 for none
  long address_space_limit = 0;  // bytes of address space (ulimit -v), 0 for none
  // A signal at the Nth write to a temporary output file (0: never), by a
  // library loaded into the program: SIGTERM, or the one given.
  int terminate_at_write = 0;
  int terminating_signal = SIGTERM;
  int ignored_signal = 0;     // the program starts with this signal ignored (as nohup leaves SIGHUP)
  std::string stdout_path{};  // standard output goes to this file instead of being captured
  bool broken_stdout = false;  // standard output is a pipe that nobody reads
  int timeout_seconds = 60;   // then the program is killed
  // The run's memory is compared: under AddressSanitizer the memory it keeps
  // back from reuse to catch use after free would count as held.
  bool measure_memory = false;
  // This build's own program, run without the runner, where the tests run
  // one built apart (make test-windows: the Linux program beside the .exe).
  bool this_machine = false;
  // Variables set in the program's environment beside those it inherits.
  std::vector<std::pair<std::string, std::string>> environment{};
};

// The variables that run `command` (sh -c, the temporary file's name as $1)
// as user nobody at a step of putting a temporary output in place, and wait
// for it: "created" just after the temporary file is made, "permissions"
// just before its owner or mode is first set. A library preloaded into the
// program; the tests that use it run as root (can_switch_user).
std::vector<std::pair<std::string, std::string>> at_output_step(const std::string& step, const std::string& command);

// The variables that make close() of the file `name` (a path or its last
// part, or a shell pattern of either) fail with EIO after closing it: a
// library preloaded into the program.
std::vector<std::pair<std::string, std::string>> failing_close_of(const std::string& name);

// stdin_bytes go to the program's standard input; stdout and stderr are
// captured separately.
Outcome run_program(const Folder& dir, std::string_view stdin_bytes, const std::vector<std::string>& args = {},
                    RunOptions options = {});

// Lets every user into the folder (for runs as nobody).
void open_to_all(const Folder& dir);

// Whether the program can be run as nobody here: the tests run as root (an
// unprivileged user is the same user otherwise). The binary is copied where
// nobody can reach it, whatever the folder of the checkout allows.
bool can_switch_user();
// Whether the program runs as root for want of another user (under Wine, as
// the tests' own user): no permission denies it a file.
bool nothing_is_denied();

// The lines a terminal shows for the bytes written to it (CR returns to the
// start of the line, LF moves down, later characters overwrite earlier ones).
std::vector<std::string> screen_lines(std::string_view bytes);

std::string binary_path();

// Whether the program runs under an emulator (a build for another machine).
bool runs_under_emulator();

// Whether the program is built for Windows (make test-windows: spcconv.exe
// under Wine), where what only POSIX has (preloaded libraries, signals,
// ulimit, another user) does not reach it.
bool program_on_windows();

// Whether the tests run a program built apart (SPCCONV_TEST_PROGRAM) beside
// this build's own, which RunOptions::this_machine runs.
bool program_built_apart();

// The words that run a binary of the program with the arguments: the
// emulator's command first in a cross build, for execvp.
std::vector<std::string> program_command(const std::string& binary, const std::vector<std::string>& args = {});

// A folder whose `spcconv` runs the program, for commands that find it on the
// PATH: the binary's own folder, or in a cross build one with a script that
// runs it through the emulator.
std::string program_folder();

}  // namespace spcconv_test
