// The console: standard output written as records with carriage control, and
// standard input read line by line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "recio/record_reader.h"

namespace recio {

// An output channel that shows records the console's way: the first character
// of each record is carriage control, turned into bytes written before the rest;
// no line end follows a record, so the line stays open until the next one.
class ConsoleOutput {
 public:
  // fd -1 discards everything (the NUL device).
  explicit ConsoleOutput(int fd, bool buffered) : fd_(fd), buffered_(buffered) {}

  Status write_record(std::string_view record);
  Status write_raw(std::string_view bytes);  // bytes as they stand, no line state change
  Status flush();
  // Ends the open line (CR LF) without changing the line state.
  Status end_line_if_open() { return line_open_ ? write_raw("\r\n") : kOk; }
  bool line_open() const { return line_open_; }
  void set_line_open(bool open) { line_open_ = open; }

 private:
  int fd_;
  bool buffered_;
  bool line_open_ = false;
  std::string pending_;
};

// Standard input as a byte source of whole lines. From a character device
// (the keyboard) a line is read in one piece of at most 132 bytes, line end
// included. Redirected input (a file or a pipe) may have lines of up to 8192
// bytes, line end included: more than any answer needs (the longest, a file
// name, has 4095), and a bound on what an endless line can cost. A line
// whose last character is Ctrl-Z is end of file. Descriptor -1 reads nothing:
// end of file at once.
class ConsoleInput : public ByteSource {
 public:
  static constexpr std::size_t kLineLimit = 132;
  static constexpr std::size_t kRedirectedLineLimit = 8192;

  explicit ConsoleInput(int fd, bool char_device) : fd_(fd), char_device_(char_device) {}
  Status fill(const char*& begin, const char*& end) override;
  // One line without its line end: kOk, kEndOfFile or the failure.
  Status read_line(std::string& line);

 private:
  Status read_raw_line(std::string& line);

  int fd_;
  bool char_device_;
  std::string line_;
  std::string inbuf_;
  std::size_t inpos_ = 0;
  bool eof_ = false;
};

}  // namespace recio
