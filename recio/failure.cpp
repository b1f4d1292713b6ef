/*
 * Turns a failed statement, a floating-point condition or a stop into a Failure, and renders the
 * classic text from it. The factories set kind after construction, since the constructor leaves it
 * at Refusal; classic_report goes by kind and gives an empty string for a stop or a refusal.
 */
#include "recio/failure.h"

#include "recio/field_edit.h"

namespace recio {
namespace {

std::string_view statement_text(Statement s) {
  switch (s) {
    case Statement::Open: return ": OPEN(";
    case Statement::Close: return ": CLOSE(";
    case Statement::Read: return ": READ(";
    case Statement::Write: return ": WRITE(";
  }
  // A value that matches no case still gets the parenthesis that classic_report closes.
  return ": (";
}

}  // namespace

Failure Failure::of_report(Status status, Statement statement, std::string_view unit_name, const Where& where) {
  char code[4];
  edit_integer(code, report_number(status));  // every report number has four digits
  // The array has no terminating NUL, so its length is passed: 6103 gives "F6103".
  Failure f(std::string(unit_name), describe(status), where.line, where.text, "F" + std::string(code, 4));
  f.kind = Kind::Report;
  f.statement = statement;
  return f;
}

Failure Failure::of_math(MathCondition condition) {
  // These defaults stand for any condition not matched below; Overflow replaces them and gives
  // M6104 with exit code 132.
  std::string_view digits = "01", what = "invalid";
  int code = 129;
  if (condition == MathCondition::DivideByZero) digits = "03", what = "divide by 0", code = 131;
  if (condition == MathCondition::Overflow) digits = "04", what = "overflow", code = 132;
  Failure f({}, "floating-point error: " + std::string(what), 0, {}, "M61" + std::string(digits));
  f.kind = Kind::Math;
  f.exit_code = code;
  return f;
}

Failure Failure::of_stop(std::string_view message, int exit_code, std::string_view reason) {
  // what() returns this reason, while message keeps the console text separately.
  Failure f({}, std::string(reason.empty() ? message : reason));
  f.kind = Kind::Stop;
  f.message = message;
  f.exit_code = exit_code;
  return f;
}

std::string Failure::classic_report() const {
  if (kind == Kind::Math) return "\r\nrun-time error " + report + ": MATH\r\n- " + reason + "\r\n";
  if (kind != Kind::Report) return {};
  std::string text = "\r\nrun-time error " + report;
  text += statement_text(statement);
  text += name;
  text += ")\r\n- ";
  text += reason;
  text += "\r\n";
  return text;
}

}  // namespace recio
