// What the command line tells its user on standard error: one line a failure
// or note, in the form the tools beside it use (spcconv: FILE[:LINE]: reason),
// a progress line on a terminal, and the summary of a run of several inputs.
// Every name, reason and note is shown through recio::display_text, so that
// no text of a file or a name reaches the terminal raw: the callers hand
// over the texts as they are (escaped once more, a backslash would show twice).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "recio/runtime.h"

namespace cli {

// How messages and --info name an input or an output: standard input and
// standard output by those words.
std::string input_name(std::string_view input);
std::string output_name(std::string_view output);

// The lines of a failure and a note, without their line end: a conversion
// on another thread keeps its own until their turn comes.
// "spcconv: FILE:LINE: reason in 'text' [F6103]"
std::string failure_line(std::string_view file, const recio::Failure& f);
std::string note_line(std::string_view file, std::string_view text);

// What a run of several inputs did with them, for its summary.
struct Tally {
  int converted = 0, skipped = 0, failed = 0;
};

class Reporter {
 public:
  // Progress is shown only when standard error is a terminal and there is
  // more than one input: nothing of it reaches a file or a pipe. The summary
  // counts the skipped inputs where outputs that exist are kept (-n).
  explicit Reporter(int inputs, bool skipping = false);
  ~Reporter() { clear_progress(); }

  void progress(int index, std::string_view name);
  void failure(std::string_view file, const recio::Failure& f) { line(failure_line(file, f)); }
  void note(std::string_view file, std::string_view text) { line(note_line(file, text)); }
  void usage_error(std::string_view why);
  // A line of failure_line or note_line.
  void line(std::string text);
  void summary(const Tally& t);

 private:
  void clear_progress();

  int inputs_;
  bool skipping_;
  bool terminal_;
  std::size_t shown_ = 0;  // characters of the progress line on the screen
};

}  // namespace cli
