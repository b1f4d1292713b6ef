// An output that is never half-written. A regular file (or the one a symbolic
// link leads to) is written to a new temporary file in its folder and renamed
// over it only when complete, so that a reader sees the old file or the new
// one. Standard output, another descriptor (/dev/stdout, /dev/fd/N) and an
// existing file that is no regular file (a device, a FIFO) receive the bytes
// directly once they are complete, kept until then in a temporary file that
// has no name. Every step goes through the descriptor that created the
// temporary file, never through its name again: nobody who may change the
// folder can make a step reach another file. A failure, a refusal or one of
// the signals that end a run (remove_on_signals: SIGINT, SIGTERM, SIGHUP and
// the others a user or a system sends to end a program) removes the
// temporary file; SIGKILL, a crash and a signal no program is sent to end it
// (SIGPWR, a real-time signal) leave one behind, and never a damaged
// destination. SIGPIPE and SIGXFSZ end nothing: the program ignores them, so
// that a closed pipe or a file-size limit is a failing write, whose failure
// removes the file. Outputs may be made on several threads at once, and the
// signal comes to any of them: the handler removes every temporary file,
// those of the other threads' creations under way too.
#pragma once

#include <string>

#include "platform/system.h"

namespace cli {

class OutputFile {
 public:
  // The temporary file for the destination, created empty ("-" is standard
  // output). Empty failure: created; otherwise why it could not be (a
  // dangling symbolic link, a read-only file, a closed standard output).
  explicit OutputFile(std::string destination);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  OutputFile(OutputFile&& other) noexcept;
  ~OutputFile() { discard(); }

  const std::string& failure() const { return failure_; }
  const std::string& destination() const { return destination_; }
  // Where the writers write: the descriptor (a recio::Endpoint::descriptor),
  // and the name its reports give; the name is never opened.
  int descriptor() const { return fd_; }
  const std::string& temporary() const { return temporary_; }

  // After the writers: a file to be renamed gets the owner and mode of the
  // file it replaces (or a new file's mode) through its descriptor, which is
  // then closed. Empty on success, else why it failed.
  std::string finish();
  // Puts the finished output in place: the rename, or the copy to the
  // descriptor or device. Empty on success, else why it failed (the
  // temporary file is gone either way). With Existing::Keep a file of the
  // destination's name is never replaced, by a rename that leaves a name
  // that exists to whoever has it: when it finds one, present() tells it,
  // and the temporary file stays for discard or a commit that replaces.
  enum class Existing { Replace, Keep };
  std::string commit(Existing existing = Existing::Replace);
  bool present() const { return present_; }
  // Whether the destination is replaced by a rename (a regular file), and
  // the identity it has then: its temporary file's, once finish has run.
  bool replaces() const { return replace_; }
  platform::FileId identity() const { return id_; }
  // What finish had to change, for a note: empty, or why the mode is narrower.
  const std::string& note() const { return note_; }
  void discard();

  // Makes the signals that end a run remove every temporary file first.
  static void remove_on_signals();

 private:
  void create(const std::string& folder, const std::string& base, bool named);
  std::string copy_out();

  std::string destination_;  // as the user named it
  std::string target_;       // the regular file replaced, or the device written
  int direct_ = -1;          // the descriptor written, for standard output and /dev/fd/N
  bool replace_ = false;     // target_ is replaced by a rename
  std::string temporary_;
  int fd_ = -1;
  platform::FileId id_;      // the temporary file, as finish left it
  std::string failure_, note_;
  int slot_ = -1;            // in the table the signal handler reads
  bool present_ = false;     // commit found the destination's name taken
};

}  // namespace cli
