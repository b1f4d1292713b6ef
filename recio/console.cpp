/*
 * Writes records to a descriptor with carriage control and reads lines back from one. On output, a
 * record's first character selects the bytes that go before the rest, depending on whether a line
 * is still open, and everything passes through one raw write that may gather bytes until a flush.
 * On input, raw lines come from a keyboard read or a refilled buffer, then lose their line end
 * before being handed on.
 */
#include "recio/console.h"

#include <cerrno>

#include "platform/system.h"
#include "recio/os_write.h"

namespace recio {
Status ConsoleOutput::write_raw(std::string_view bytes) {
  if (fd_ < 0) return kOk;
  if (!buffered_) return write_fully(fd_, bytes.data(), bytes.size());
  pending_.append(bytes);
  return pending_.size() >= 4096 ? flush() : kOk;
}

Status ConsoleOutput::flush() {
  if (fd_ < 0 || pending_.empty()) return kOk;
  Status e = write_fully(fd_, pending_.data(), pending_.size());
  // Dropped even when the write failed, so a later flush does not send these bytes again.
  pending_.clear();
  return e;
}

Status ConsoleOutput::write_record(std::string_view record) {
  // An empty record counts as a blank control character: it starts a new line and adds nothing.
  char control = record.empty() ? ' ' : record[0];
  std::string_view before;
  switch (control) {
    case '0': before = line_open_ ? "\r\n\r\n" : "\r\n"; break;
    case '1': before = "\r\n\x0c\x08 \r"; break;
    case '+': before = "\r"; break;
    default: before = line_open_ ? "\r\n" : ""; break;
  }
  line_open_ = true;
  if (Status e = write_raw(before)) return e;
  return write_raw(record.empty() ? record : record.substr(1));
}

Status ConsoleInput::read_raw_line(std::string& line) {
  line.clear();
  if (fd_ < 0) return kEndOfFile;  // a console that reads nothing
  if (char_device_) {
    // The keyboard gives one edited line per read.
    char buf[kLineLimit];
    long long n;
    do {
      n = platform::read_some(fd_, buf, sizeof buf);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return {Condition::ReadFailed, errno};
    if (n == 0) return kEndOfFile;
    line.assign(buf, static_cast<std::size_t>(n));
    // A full buffer without a line end means that the line goes on past the limit.
    if (line.back() != '\n' && line.size() == kLineLimit) return Condition::ConsoleLineTooLong;
    return kOk;
  }
  for (;;) {
    if (inpos_ < inbuf_.size()) {
      std::size_t lf = inbuf_.find('\n', inpos_);
      std::size_t stop = lf == std::string::npos ? inbuf_.size() : lf + 1;
      line.append(inbuf_, inpos_, stop - inpos_);
      inpos_ = stop;
      if (line.size() > kRedirectedLineLimit) return Condition::RedirectedLineTooLong;
      if (lf != std::string::npos) return kOk;
    }
    // A last line without a line end still counts; the next call reports the end of file.
    if (eof_) return line.empty() ? kEndOfFile : kOk;
    inbuf_.resize(4096);
    inpos_ = 0;
    long long n;
    do {
      n = platform::read_some(fd_, inbuf_.data(), inbuf_.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
      // The buffer was enlarged for the read; left so, its filler would pass for input on the next
      // call.
      inbuf_.clear();
      return {Condition::ReadFailed, errno};
    }
    inbuf_.resize(static_cast<std::size_t>(n));
    if (n == 0) eof_ = true;
  }
}

Status ConsoleInput::read_line(std::string& line) {
  if (Status r = read_raw_line(line)) return r;
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!line.empty() && line.back() == '\x1a') {
    line.clear();  // Ctrl-Z ends the input; the whole line is lost
    return kEndOfFile;
  }
  return kOk;
}

Status ConsoleInput::fill(const char*& begin, const char*& end) {
  if (Status r = read_line(line_)) return r;
  // The line end comes back as a bare LF, whatever was read; the pointers hold until line_ next
  // changes.
  line_.push_back('\n');
  begin = line_.data();
  end = begin + line_.size();
  return kOk;
}

}  // namespace recio
