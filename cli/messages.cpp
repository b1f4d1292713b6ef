#include "cli/messages.h"

#include <unistd.h>

#include "recio/os_write.h"

namespace cli {
namespace {

// A line of a file as a message shows it: its first 60 characters, control
// characters as '?', so that a binary file cannot garble the terminal.
std::string printable(std::string_view text) {
  constexpr std::size_t kShown = 60;
  std::string s;
  for (char c : text.substr(0, kShown)) s.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
  if (text.size() > kShown) s += "...";
  return s;
}

}  // namespace

Reporter::Reporter(int inputs) : inputs_(inputs), terminal_(::isatty(2) == 1) {}

void Reporter::line(std::string text) {
  clear_progress();
  text.push_back('\n');
  (void)recio::write_fully(2, text.data(), text.size());  // standard error is all there is to tell it on
}

// The progress line is blanked out with spaces, which every terminal shows
// the same way.
void Reporter::clear_progress() {
  if (shown_ == 0) return;
  const std::string blank = "\r" + std::string(shown_, ' ') + "\r";
  shown_ = 0;
  (void)recio::write_fully(2, blank.data(), blank.size());
}

void Reporter::progress(int index, std::string_view name) {
  if (!terminal_ || inputs_ < 2) return;
  std::string text = "[" + std::to_string(index) + "/" + std::to_string(inputs_) + "] ";
  text.append(name.substr(0, 60));
  const std::size_t width = text.size();
  if (width < shown_) text.append(shown_ - width, ' ');  // over the longer line before
  text.insert(0, "\r");
  shown_ = width;
  (void)recio::write_fully(2, text.data(), text.size());
}

void Reporter::failure(std::string_view file, const recio::Failure& f) {
  std::string text = "spcconv: ";
  text.append(file);
  if (f.line > 0) text += ":" + std::to_string(f.line);
  text += ": " + f.reason;
  if (f.line > 0 && !f.text.empty()) text += " in '" + printable(f.text) + "'";
  if (!f.report.empty()) text += " [" + f.report + "]";
  line(text);
}

void Reporter::note(std::string_view file, std::string_view text) { line("spcconv: " + std::string(file) + ": " + std::string(text)); }

void Reporter::usage_error(std::string_view why) {
  line("spcconv: " + std::string(why) + "\nTry 'spcconv --help' for more.");
}

void Reporter::summary(int converted, int failed) {
  if (inputs_ < 2) return;
  line("spcconv: " + std::to_string(converted) + " converted, " + std::to_string(failed) + " failed");
}

}  // namespace cli
