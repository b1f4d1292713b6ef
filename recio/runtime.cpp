/*
 * Gathers the facts a run starts from and carries the run to its end. The endings leave by
 * exception, so the stack unwinds to whoever catches it. Under Face::CommandLine, stop, fatal and
 * math_fatal throw a Failure holding the reason and write nothing; otherwise they write their
 * text, close the units and throw ProgramEnd with the exit code. A statement reaches fatal through
 * StatementStatus::end when it does not handle its condition.
 */
#include "recio/runtime.h"

#include <sys/stat.h>

#include <string>

#include "recio/field_edit.h"
#include "recio/os_write.h"
#include "recio/statement.h"

namespace recio {
namespace {

// A descriptor that fstat refuses, such as a closed one, counts as no device.
bool is_char_device(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
}

std::string_view statement_text(Statement s) {
  switch (s) {
    case Statement::Open: return ": OPEN(";
    case Statement::Close: return ": CLOSE(";
    case Statement::Read: return ": READ(";
    case Statement::Write: return ": WRITE(";
  }
  return ": (";
}

}  // namespace

ProcessFacts process_facts(int argc, char** argv) {
  ProcessFacts f;
  // Starts at 1 to leave out argv[0], the program's own name.
  for (int i = 1; i < argc; ++i) f.args.emplace_back(argv[i]);
  f.stdin_is_device = is_char_device(0);
  f.stdout_is_device = is_char_device(1);
  return f;
}

Runtime::Runtime(ProcessFacts facts)
    : units_(std::move(facts.args), facts.stdin_is_device, facts.stdout_is_device) {
  fp_round_to_nearest();  // what every conversion of the program assumes
}

void Runtime::stop(std::string_view message, int exit_code, std::string_view reason) {
  // A reason, when given, takes the place of the message in the Failure.
  if (face_ == Face::CommandLine) throw Failure{{}, std::string(reason.empty() ? message : reason)};
  ConsoleOutput& out = units_.console_out();
  Status e = out.end_line_if_open();
  if (e.ok()) e = out.write_raw(message);
  if (e.ok()) e = out.write_raw("\r\n");
  if (e) fatal(e, Statement::Write, "CON");
  end_run(exit_code);
}

void Runtime::end_run(int exit_code) {
  for (int unit : units_.connected_units()) {
    // The name is copied before the close, so the report of a failed close does not depend on what
    // the table still holds for the unit.
    std::string name(units_.name_of(unit));
    if (Status e = units_.close(unit)) fatal(e, Statement::Close, name);
  }
  ConsoleOutput& out = units_.console_out();
  // The console comes after the units, and its flush is checked: output that could not be
  // delivered ends in fatal instead of the requested exit code.
  Status e = out.end_line_if_open();
  if (e.ok()) e = out.flush();
  if (e) fatal(e, Statement::Write, "CON");
  throw ProgramEnd{exit_code};
}

void Runtime::end_after_report(std::string_view report, int exit_code) {
  (void)units_.console_out().flush();  // the report follows what the program has written
  (void)write_fully(2, report.data(), report.size());  // the report is all there is to say
  units_.close_all_quietly();
  throw ProgramEnd{exit_code};
}

void Runtime::fatal(Status status, Statement statement, std::string_view name, const Where& where) {
  char code[4];
  edit_integer(code, report_number(status));  // every report number has four digits
  if (face_ == Face::CommandLine) throw Failure{std::string(name), describe(status), where.line, where.text, "F" + std::string(code, 4)};
  std::string text = "\r\nrun-time error F";
  text.append(code, 4);
  text += statement_text(statement);
  text += name;
  text += ")\r\n- ";
  text += describe(status);
  text += "\r\n";
  end_after_report(text, 1);
}

void Runtime::math_fatal(MathCondition condition) {
  std::string_view digits = "01", what = "invalid";
  int code = 129;
  if (condition == MathCondition::DivideByZero) digits = "03", what = "divide by 0", code = 131;
  if (condition == MathCondition::Overflow) digits = "04", what = "overflow", code = 132;
  if (face_ == Face::CommandLine)
    throw Failure{{}, "floating-point error: " + std::string(what), 0, {}, "M61" + std::string(digits)};
  std::string text = "\r\nrun-time error M61";
  text += digits;
  text += ": MATH\r\n- floating-point error: ";
  text += what;
  text += "\r\n";
  end_after_report(text, code);
}

std::int32_t Runtime::real_to_int32(double v) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  // Written as a negation so that NaN, which fails both comparisons, enters too and ends as
  // Invalid. Past this test the value fits 64 bits, which the cast below needs to be defined.
  if (!(v < kLimit && v > -kLimit)) {
    // -2^63 itself fits, but nothing counts that many points.
    if (v != -kLimit) math_fatal(MathCondition::Invalid);
  }
  auto t = static_cast<std::int64_t>(v);
  // Keeps the low 32 bits instead of saturating: 4294967298.0 (2^32 + 2) gives 2, 2147483648.0
  // gives -2147483648, and -2^63 gives 0.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(t)));
}

// A console failure is tested first, so it ends the run even where the statement handles its own
// condition. The function returns only a handled status, since fatal throws.
Status StatementStatus::end(std::string_view name) {
  if (console_) rt_.fatal(console_, Statement::Write, "CON");
  if (handled(status_)) return status_;
  rt_.fatal(status_, kind_, name, where_);
}

}  // namespace recio
