// Why a run, or one conversion, cannot go on: every fatal condition of the
// program's routines, thrown as this one type. Nothing below the program
// writes a report or ends the process; whoever runs the routines catches the
// failure and tells it its own way: the dialogue and the job file as the
// classic report, stop message and exit code (driver/ending.h), the command
// line and the library as one message naming the file.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "recio/fp_policy.h"
#include "recio/statement.h"
#include "recio/status.h"

namespace recio {

struct Failure : std::exception {
  enum class Kind : std::uint8_t {
    Report,   // an I/O or input condition its statement does not handle: F6103 and the like
    Math,     // a floating-point exception: M6101, M6103, M6104
    Stop,     // a classic routine's stop, with its message
    Refusal,  // a refusal of the modern profile's readers and writers (a count beyond the capacity, a line that breaks its format)
  };

  // A refusal: `file` is the file it concerns; `line` (from 1) and `text`
  // locate it in a text file where that is known; `number` is a report's
  // number where the refusal stands for one (empty for the modern profile's
  // own).
  Failure(std::string file, std::string why, std::int64_t at_line = 0, std::string line_text = {}, std::string number = {})
      : name(std::move(file)), reason(std::move(why)), line(at_line), text(std::move(line_text)), report(std::move(number)) {}

  // The condition a statement met and does not handle, on the unit named `unit_name`.
  static Failure of_report(Status status, Statement statement, std::string_view unit_name, const Where& where = {});
  static Failure of_math(MathCondition condition);
  // The stop's message as the console shows it, the exit code it ends the
  // run with, and the reason a message of the modern profile gives (the
  // message itself when empty).
  static Failure of_stop(std::string_view message, int exit_code, std::string_view reason = {});

  // The classic program's report of a Report or a Math failure, as it
  // appears on standard error; empty for the others.
  std::string classic_report() const;
  const char* what() const noexcept override { return reason.c_str(); }

  Kind kind = Kind::Refusal;
  std::string name;     // the file or unit it concerns, empty when none (a math failure, a stop)
  std::string reason;   // one line: the condition's description, the stop's reason, the refusal's
  std::int64_t line = 0;
  std::string text;     // the line's text, as far as it is kept
  std::string report;   // "F6103", "M6104"; empty for a stop and a refusal of the modern profile
  Statement statement = Statement::Read;  // a Report's statement
  std::string message;  // a Stop's console message
  int exit_code = 1;    // the classic program's exit code for it
};

}  // namespace recio
