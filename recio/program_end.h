// The ends of the program: the stop with a message, the fatal run-time error
// report, and the floating-point error report.
#pragma once

#include <string_view>

#include "recio/errors.h"

namespace recio {

// What ends the process. The default exits with the code; a fuzz target or a
// test may put a hook there that unwinds instead. It must not return.
using ExitHook = void (*)(int code);
void set_exit_hook(ExitHook hook);
[[noreturn]] void end_program(int code);

// The message on a line of its own on the console, every unit closed, then
// the exit code.
[[noreturn]] void stop(std::string_view message, int exit_code = 0);

// Every unit closed, then the console, then the exit code: the end of a run
// that has nothing more to say.
[[noreturn]] void end_run(int exit_code);

// The fatal report of an I/O or input error on standard error, then exit code 1.
[[noreturn]] void fatal(int err, Statement statement, std::string_view name);

enum class MathCondition { Invalid, DivideByZero, Overflow };
// The floating-point report, then exit code 129, 131 or 132.
[[noreturn]] void math_fatal(MathCondition condition);

}  // namespace recio
