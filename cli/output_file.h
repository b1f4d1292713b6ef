// An output that is never half-written: written to a new temporary file in
// its destination's folder and renamed over the destination only when it is
// complete and closed, so that a reader sees the old file or the new one. A
// failure, a refusal or a signal (SIGINT, SIGTERM, SIGHUP, SIGPIPE) removes
// the temporary file; only SIGKILL, which no program can catch, leaves one
// behind, and never a damaged destination.
#pragma once

#include <string>

#include "recio/status.h"

namespace cli {

class OutputFile {
 public:
  // The temporary file for the destination, created empty ("-" is standard
  // output: its temporary file is in $TMPDIR and copied out at the end).
  // Empty reason: created; otherwise why it could not be.
  explicit OutputFile(std::string destination);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  OutputFile(OutputFile&& other) noexcept;
  ~OutputFile() { discard(); }

  const std::string& failure() const { return failure_; }
  const std::string& destination() const { return destination_; }
  const std::string& temporary() const { return temporary_; }

  // Puts the complete temporary file in place: the mode (and owner, where
  // allowed) of the file it replaces, or of a new file, then the rename.
  // Empty on success, else why it failed (the temporary file is then gone).
  std::string commit();
  void discard();

  // Makes the signals that end a run remove every temporary file first.
  static void remove_on_signals();

 private:
  std::string destination_;
  std::string temporary_;
  std::string failure_;
  int slot_ = -1;  // in the table the signal handler reads
};

}  // namespace cli
