// Everything the record I/O layer keeps for one run, in one object that the
// program's routines are given: the unit table with the console, the
// floating-point policy, and the ends of the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recio/fp_policy.h"
#include "recio/statement.h"
#include "recio/status.h"
#include "recio/unit_numbers.h"
#include "recio/units.h"

namespace recio {

// How a run ends: thrown by the runtime's ends once the reports are written
// and every unit is closed. main() returns the exit code; a test or a fuzz
// target catches it as an ordinary outcome.
struct ProgramEnd {
  int code;
};

// Why one conversion of the command line failed: thrown instead of a fatal
// report, a stop or a math report when the run is the command line's, and by
// Runtime::fail for the command line's own refusals; caught by the command
// line, which shows it as one message and goes on with the next input.
// `name` is the file it concerns; `line` (from 1) and `text` locate it in a
// text file where that is known; `report` is the classic report's number
// (F6103, M6104), empty for a refusal of the command line's own.
struct Failure {
  Failure(std::string file, std::string why, std::int64_t at_line = 0, std::string line_text = {}, std::string number = {})
      : name(std::move(file)), reason(std::move(why)), line(at_line), text(std::move(line_text)), report(std::move(number)) {}

  std::string name;
  std::string reason;
  std::int64_t line = 0;
  std::string text;
  std::string report;
};

// Which face of the program the run is: the classic dialogue and job file,
// whose ends write their reports and end the run, or the command line, whose
// ends fail one conversion.
enum class Face { Classic, CommandLine };

// What a run learns of its process at the start.
struct ProcessFacts {
  std::vector<std::string> args;  // the command line after the program's name
  bool stdin_is_device = false;   // character devices: the keyboard, the screen
  bool stdout_is_device = false;
};
ProcessFacts process_facts(int argc, char** argv);

class Runtime {
 public:
  explicit Runtime(ProcessFacts facts = {});
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  UnitTable& units() { return units_; }
  Face face() const { return face_; }
  void set_face(Face f) { face_ = f; }

  // The message on a line of its own on the console, then the end of the run.
  // The command line fails the conversion instead, with `reason` (the
  // message itself when none is given).
  [[noreturn]] void stop(std::string_view message, int exit_code = 0, std::string_view reason = {});
  // Every unit closed, then the console (a failure is the fatal report), and
  // the run ends with the code.
  [[noreturn]] void end_run(int exit_code);
  // The fatal report of an I/O or input condition on standard error, every
  // unit closed without further reports, exit code 1.
  [[noreturn]] void fatal(Status status, Statement statement, std::string_view name, const Where& where = {});
  // The floating-point report, exit code 129, 131 or 132.
  [[noreturn]] void math_fatal(MathCondition condition);
  // A refusal of the command line's own (a count beyond its capacity, a
  // line that breaks its format): the conversion fails with this reason.
  [[noreturn]] void fail(Failure failure) { throw failure; }

  // Runs one computation under the floating-point policy: the flags are
  // cleared before it and checked after it, so no check depends on flags
  // that earlier code left. The computation is called through a volatile
  // pointer, a call the compiler cannot see into: none of its arithmetic can
  // move before the clear or after the test, on any machine.
  template <class Computation>
  auto fp_checked(Computation compute) {
    using Result = decltype(compute());
    Result (*volatile run)(Computation&) = [](Computation& c) { return c(); };
    fp_clear();
    Result result = run(compute);
    if (auto c = fp_raised()) math_fatal(*c);
    return result;
  }
  // A real converted to a 32-bit integer: truncated toward zero to 64 bits,
  // the low 32 bits kept. A value whose truncation does not fit 64 bits (or a
  // NaN) is an invalid operation. Binary64 holds exactly what the callers
  // pass: binary32 values and their products by powers of two.
  std::int32_t real_to_int32(double v);

 private:
  [[noreturn]] void end_after_report(std::string_view report, int exit_code);

  UnitTable units_;
  Face face_ = Face::Classic;
};

}  // namespace recio
