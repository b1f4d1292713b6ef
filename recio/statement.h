// One I/O statement's status. A statement says at its start which conditions
// it handles (an end-of-file branch, a status result); every layer under it
// reports what it meets into this one object and returns; the statement's end
// gives back a condition it handles and turns any other into the fatal report.
#pragma once

#include <string_view>

#include "recio/errors.h"

namespace recio {

class Runtime;

// What a statement asks to be told instead of ending the program.
enum class Handles { Nothing, EndOfFile, Everything };

class StatementStatus {
 public:
  StatementStatus(Runtime& rt, Statement kind, Handles handles) : rt_(rt), kind_(kind), handles_(handles) {}

  // A condition: kEndOfFile or an error number. The first one stands.
  void report(int condition) {
    if (condition_ == kOk) condition_ = condition;
  }
  bool ok() const { return condition_ == kOk; }
  // Whether the run goes on after this statement: nothing went wrong, or the
  // statement handles what did.
  bool goes_on() const { return handled(condition_); }

  // The end: kOk, or the handled condition (kEndOfFile, or the error number
  // as a report would show it).
  // Any other condition ends the run with the fatal report naming `name`; so
  // does a failure of the console's output met on the way (as a WRITE of CON).
  int end(std::string_view name);
  // The same, with the name asked for only when a report needs it (a
  // statement that went well never looks it up).
  template <class NameOf>
  int end_naming(NameOf name_of) {
    return condition_ == kOk && !console_failed() ? kOk : end(name_of());
  }

 private:
  bool console_failed() const;
  bool handled(int c) const {
    return c == kOk || (c == kEndOfFile ? handles_ != Handles::Nothing : handles_ == Handles::Everything);
  }

  Runtime& rt_;
  Statement kind_;
  Handles handles_;
  int condition_ = kOk;
};

}  // namespace recio
