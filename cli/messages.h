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

class Reporter {
 public:
  // Progress is shown only when standard error is a terminal and there is
  // more than one input: nothing of it reaches a file or a pipe.
  explicit Reporter(int inputs);
  ~Reporter() { clear_progress(); }

  void progress(int index, std::string_view name);
  // "spcconv: FILE:LINE: reason in 'text' [F6103]"
  void failure(std::string_view file, const recio::Failure& f);
  void note(std::string_view file, std::string_view text);
  void usage_error(std::string_view why);
  void summary(int converted, int failed);

 private:
  void line(std::string text);
  void clear_progress();

  int inputs_;
  bool terminal_;
  std::size_t shown_ = 0;  // characters of the progress line on the screen
};

}  // namespace cli
