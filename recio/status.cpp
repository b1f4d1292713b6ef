/*
 * Turns a status into the number and the line of text a report prints, by looking its condition up
 * in kConditions and, for two conditions, weighing the operating system's error number too.
 */
#include "recio/status.h"

#include <cerrno>
#include <cstring>

#include "platform/system.h"

namespace recio {
namespace {

const ConditionInfo* info_of(Condition c) {
  for (const ConditionInfo& i : kConditions)
    if (i.condition == c) return &i;
  return nullptr;
}

// The errors that the table's "access denied" texts stand for.
bool is_access_denial(int e) { return e == EACCES || e == EPERM || e == EROFS; }

}  // namespace

std::string system_words(int e) { return platform::error_words(e); }

int report_number(Status s) {
  const ConditionInfo* i = info_of(s.condition());
  // Ok is the one condition without a row, so it gives 6000 here and "run-time error" in describe.
  return i ? i->number : 6000;
}

std::string describe(Status s) {
  const ConditionInfo* i = info_of(s.condition());
  std::string text(i ? i->description : "run-time error");
  const int e = s.os_error();
  if (e == 0 || is_access_denial(e)) return text;
  if (s == Condition::AccessDenied) return system_words(e);
  if (s == Condition::WriteRefused) return "write refused by the operating system (" + system_words(e) + ")";
  return text;
}

}  // namespace recio
