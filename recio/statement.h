// One I/O statement's status. A statement says at its start which conditions
// it handles (an end-of-file branch, a status result); every layer under it
// reports what it meets into this one object and returns; the statement's end
// gives back a condition it handles and throws any other as the failure of its
// fatal report (recio/failure.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "recio/status.h"

namespace recio {

class Runtime;

// The statement kind named in a fatal report.
enum class Statement { Open, Close, Read, Write };

// What a statement asks to be told instead of ending the run.
enum class Handles { Nothing, EndOfFile, Everything };

// Where in a text file a read met its condition: the line (from 1) and its
// text, for the messages of the command line. Line 0: not a text file's line.
struct Where {
  std::int64_t line = 0;
  std::string text;
};

class StatementStatus {
 public:
  StatementStatus(Runtime& rt, Statement kind, Handles handles) : rt_(rt), kind_(kind), handles_(handles) {}

  // A condition of the statement. The first one stands.
  void report(Status s) {
    if (status_.ok()) status_ = s;
  }
  // A failure of the console's output met on the way (a prompt written out
  // before a read): whatever the statement handles, it ends the run as a
  // WRITE of CON.
  void report_console(Status s) {
    if (console_.ok()) console_ = s;
  }
  void locate(Where where) { where_ = std::move(where); }

  bool ok() const { return status_.ok() && console_.ok(); }
  // Whether the run goes on after this statement: nothing went wrong, or the
  // statement handles what did.
  bool goes_on() const { return console_.ok() && handled(status_); }
  const Status& status() const { return status_; }

  // The end: kOk, or the condition the statement handles. Any other ends the
  // run with the fatal report naming `name`.
  Status end(std::string_view name);
  // The same, with the name asked for only when a report needs it (a
  // statement that went well never looks it up).
  template <class NameOf>
  Status end_naming(NameOf name_of) {
    return ok() ? kOk : end(name_of());
  }

 private:
  bool handled(Status s) const {
    return s.ok() || (s.end_of_file() ? handles_ != Handles::Nothing : handles_ == Handles::Everything);
  }

  Runtime& rt_;
  Statement kind_;
  Handles handles_;
  Status status_;
  Status console_;
  Where where_;
};

}  // namespace recio
