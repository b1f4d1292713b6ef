// Everything the record I/O layer keeps for one run, in one object that the
// program's routines are given: the profile the run follows, the unit table
// with the console, the floating-point policy, and the failures that end the
// run or one conversion (recio/failure.h), which it throws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recio/failure.h"
#include "recio/fp_policy.h"
#include "recio/profile.h"
#include "recio/statement.h"
#include "recio/status.h"
#include "recio/unit_numbers.h"
#include "recio/units.h"

namespace recio {

// What a run learns of its process at the start.
struct ProcessFacts {
  std::vector<std::string> args;  // the command line after the program's name
  bool stdin_is_device = false;   // character devices: the keyboard, the screen
  bool stdout_is_device = false;
};
ProcessFacts process_facts(int argc, char** argv);

class Runtime {
 public:
  // A run by the profile; the facts of the process are those of a run whose
  // console is the process's (the classic profile), and none are needed
  // otherwise.
  explicit Runtime(const Profile& profile, ProcessFacts facts = {});
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  const Profile& profile() const { return profile_; }
  UnitTable& units() { return units_; }

  // The ends of the program's routines: each throws its Failure.
  // A stop: the message the classic program shows on a line of its own, its
  // exit code, and the reason the modern profile's message gives (the
  // message itself when none is given).
  [[noreturn]] void stop(std::string_view message, int exit_code = 0, std::string_view reason = {}) {
    throw Failure::of_stop(message, exit_code, reason);
  }
  // The report of an I/O or input condition that a statement does not handle.
  [[noreturn]] void fatal(Status status, Statement statement, std::string_view name, const Where& where = {}) {
    throw Failure::of_report(status, statement, name, where);
  }
  // The floating-point report.
  [[noreturn]] void math_fatal(MathCondition condition) { throw Failure::of_math(condition); }
  // A refusal of the modern profile's own (a count beyond its capacity, a
  // line that breaks its format).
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
  Profile profile_;
  UnitTable units_;
};

}  // namespace recio
