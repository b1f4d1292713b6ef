/*
 * Ends the process with a message, without one, or after an I/O or floating-point report on
 * descriptor 2. These paths close the units through the shared UnitTable first and then hand the
 * exit code to end_program, which runs the exit hook. Closing has to come first because control
 * does not come back from there.
 */
#include "recio/program_end.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "recio/field_edit.h"
#include "recio/os_write.h"
#include "recio/units.h"

namespace recio {
namespace {

void default_exit(int code) { std::exit(code); }
ExitHook exit_hook = default_exit;

std::string_view statement_text(Statement s) {
  switch (s) {
    case Statement::Open: return ": OPEN(";
    case Statement::Close: return ": CLOSE(";
    case Statement::Read: return ": READ(";
    case Statement::Write: return ": WRITE(";
  }
  return ": (";
}

// The report follows whatever the program has written to standard output.
void report(const std::string& text) {
  UnitTable& t = UnitTable::get();
  (void)t.console_out().flush();
  (void)write_fully(2, text.data(), text.size());  // the report is all there is to say
}

}  // namespace

// A null hook puts the default back, so end_program can call exit_hook without a test.
void set_exit_hook(ExitHook hook) { exit_hook = hook ? hook : default_exit; }

void end_program(int code) {
  exit_hook(code);
  std::_Exit(code);  // a hook that returns still ends the program
}

void stop(std::string_view message, int exit_code) {
  UnitTable& t = UnitTable::get();
  ConsoleOutput& out = t.console_out();
  // Each step runs only while the ones before it succeeded. The first failure is reported as a
  // write to CON, and end_run is then not reached.
  int e = out.end_line_if_open();
  if (e == kOk) e = out.write_raw(message);
  if (e == kOk) e = out.write_raw("\r\n");
  if (e != kOk) fatal(e, Statement::Write, "CON");
  end_run(exit_code);
}

void end_run(int exit_code) {
  UnitTable::get().close_all(true);
  end_program(exit_code);
}

// For a READ on the name DATA with report number 6501, the heading is "run-time error F6501:
// READ(DATA)", with the description on the next line.
void fatal(int err, Statement statement, std::string_view name) {
  char code[4];
  edit_integer(code, 4, report_number(err));  // every error number has four digits
  std::string text = "\r\nrun-time error F";
  text.append(code, 4);
  text += statement_text(statement);
  text += name;
  text += ")\r\n- ";
  text += describe(err);
  text += "\r\n";
  report(text);
  UnitTable::get().close_all(false);
  end_program(1);
}

// The initial values stand for Invalid: M6101 and exit code 129. DivideByZero replaces all three
// together, giving M6103 and 131.
void math_fatal(MathCondition condition) {
  std::string_view digits = "01", what = "invalid";
  int code = 129;
  if (condition == MathCondition::DivideByZero) digits = "03", what = "divide by 0", code = 131;
  if (condition == MathCondition::Overflow) digits = "04", what = "overflow", code = 132;
  std::string text = "\r\nrun-time error M61";
  text += digits;
  text += ": MATH\r\n- floating-point error: ";
  text += what;
  text += "\r\n";
  report(text);
  UnitTable::get().close_all(false);
  end_program(code);
}

void report_read_failure(int err, std::string_view name) { fatal(err, Statement::Read, name); }

}  // namespace recio
