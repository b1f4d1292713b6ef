#include "cli/messages.h"

#include "cli/plan.h"
#include "platform/system.h"
#include "recio/display_text.h"
#include "recio/os_write.h"

namespace cli {
namespace {

// A line of a file as a message quotes it: its first 60 characters.
constexpr std::size_t kQuoted = 60;
// The name the progress line shows: its first 60 characters.
constexpr std::size_t kProgressName = 60;

// The characters of UTF-8 text: its bytes that begin one.
std::size_t characters_in(std::string_view utf8) {
  std::size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

}  // namespace

std::string input_name(std::string_view input) {
  return input == kStandard ? std::string("standard input") : std::string(input);
}

std::string output_name(std::string_view output) {
  return output == kStandard ? std::string("standard output") : std::string(output);
}

std::string failure_line(std::string_view file, const recio::Failure& f) {
  std::string text = "spcconv: " + recio::display_text(file);
  if (f.line > 0) text += ":" + std::to_string(f.line);
  text += ": " + recio::display_text(f.reason);
  if (f.line > 0 && !f.text.empty()) text += " in '" + recio::display_text(f.text, kQuoted) + "'";
  if (!f.report.empty()) text += " [" + f.report + "]";
  return text;
}

std::string note_line(std::string_view file, std::string_view text) {
  return "spcconv: " + recio::display_text(file) + ": " + recio::display_text(text);
}

Reporter::Reporter(int inputs, bool skipping) : inputs_(inputs), skipping_(skipping), terminal_(platform::is_terminal(2)) {}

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
  text += recio::display_text(name, kProgressName);
  const std::size_t width = characters_in(text);
  if (width < shown_) text.append(shown_ - width, ' ');  // over the longer line before
  text.insert(0, "\r");
  shown_ = width;
  (void)recio::write_fully(2, text.data(), text.size());
}

void Reporter::usage_error(std::string_view why) {
  line("spcconv: " + recio::display_text(why) + "\nTry 'spcconv --help' for more.");
}

void Reporter::summary(const Tally& t) {
  if (inputs_ < 2) return;
  line("spcconv: " + std::to_string(t.converted) + " converted, " +
       (skipping_ ? std::to_string(t.skipped) + " skipped, " : std::string()) + std::to_string(t.failed) + " failed");
}

}  // namespace cli
