// The characters of text records, read from a byte stream. A record's data ends
// at its first CR or LF; the record itself ends after the next LF, so CR LF and
// LF both end a line and text between a lone CR and the LF is lost.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "recio/status.h"

namespace recio {

// Supplies the bytes of a stream window by window.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Makes the next bytes available: kOk, kEndOfFile or the failure.
  virtual Status fill(const char*& begin, const char*& end) = 0;
  // The reader has consumed the bytes of the current window up to `upto`.
  virtual void consumed(const char* /*upto*/) {}
};

class RecordReader {
 public:
  static constexpr int kEndOfRecord = -1;
  // The most characters of a record kept for a message that shows it.
  static constexpr std::size_t kShownText = 160;

  RecordReader() = default;
  explicit RecordReader(ByteSource* src) : src_(src) {}
  void attach(ByteSource* src) {
    src_ = src;
    p_ = end_ = record_ = nullptr;
    in_record_ = false;
    failure_ = kOk;
    line_ = 0;
    carried_.clear();
  }
  // A failure of the source (the system refused a read): the reader then
  // sees the end of the data, and the statement reports this instead.
  Status failure() const { return failure_; }
  void clear_failure() { failure_ = kOk; }

  // Starts a record: kOk, or kEndOfFile when no byte is left.
  Status begin_record() {
    if (p_ == end_ && !more().ok()) return kEndOfFile;
    in_record_ = true;
    ++line_;
    record_ = p_;
    carried_.clear();
    return kOk;
  }
  // The current character of the record, or kEndOfRecord at its end.
  int peek() {
    if (p_ == end_ && (!in_record_ || !more().ok())) return kEndOfRecord;
    unsigned char c = static_cast<unsigned char>(*p_);
    return (c == '\r' || c == '\n') ? kEndOfRecord : c;
  }
  void advance() { ++p_; }
  // Skips the rest of the record, up to and including the next LF.
  void end_record() {
    while (in_record_) {
      const void* lf = p_ ? std::memchr(p_, '\n', static_cast<std::size_t>(end_ - p_)) : nullptr;
      if (lf) {
        p_ = static_cast<const char*>(lf) + 1;
        in_record_ = false;
        return;
      }
      p_ = end_;
      (void)more();  // a failure stays in failure(); the end of the data ends the record
    }
  }
  bool in_record() const { return in_record_; }
  // Whether the current record's end is in the window: its rest is known to
  // be short, and skipping it reads nothing more.
  bool end_in_window() const { return p_ && std::memchr(p_, '\n', static_cast<std::size_t>(end_ - p_)) != nullptr; }
  // The whole text of the current record up to its CR or LF, when all of it
  // lies in the window (nothing of it was in an earlier one, and its end is
  // there); false otherwise.
  bool whole_record(std::string_view& text) const {
    if (!record_ || !carried_.empty() || !end_in_window()) return false;
    const char* q = record_;
    while (q < end_ && *q != '\r' && *q != '\n') ++q;
    text = std::string_view(record_, static_cast<std::size_t>(q - record_));
    return true;
  }
  // Before the first record: skips a UTF-8 byte-order mark at the start of
  // the data, which spreadsheet software writes in front of a text file.
  void skip_byte_order_mark() {
    if (line_ != 0 || in_record_ || (p_ == end_ && !more().ok())) return;
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
  }
  // Fast access for scanners: the bytes of the current window from the position.
  const char* pos() const { return p_; }
  const char* window_end() const { return end_; }
  void set_pos(const char* p) { p_ = p; }

  // The number of the current record, from 1 (0 before the first), and its
  // text (its first kShownText characters) for a message that shows it.
  std::int64_t line() const { return line_; }
  std::string record_text() const {
    std::string text = carried_;
    for (const char* q = record_; q && q < end_ && *q != '\r' && *q != '\n' && text.size() < kShownText; ++q)
      text.push_back(*q);
    return text;
  }

  // The data of the next record (up to its first CR or LF), without
  // beginning it, when the window holds the record up to its LF (an empty
  // window is filled first): for a reader that looks at a line before it
  // decides how to read it. Nothing in a record, at the end of the data, or
  // for a record that goes on beyond the window.
  std::optional<std::string_view> next_record_data() {
    if (in_record_ || (p_ == end_ && !more().ok())) return std::nullopt;
    const void* lf = std::memchr(p_, '\n', static_cast<std::size_t>(end_ - p_));
    if (!lf) return std::nullopt;
    const std::string_view record(p_, static_cast<std::size_t>(static_cast<const char*>(lf) - p_));
    return record.substr(0, record.find('\r'));
  }

  // A scanner that took whole records from the window itself (plain lines,
  // see take_plain_lines): `count` of them, the last one beginning at
  // `last`; the reader goes on at `next`, the start of the record after them,
  // as if each had been begun and ended.
  void took_records(std::int64_t count, const char* last, const char* next) {
    line_ += count;
    record_ = last;
    p_ = next;
    in_record_ = false;
    carried_.clear();
  }

  // Tells the source how far the reader has got (before a write cuts the file).
  void sync() {
    if (src_ && p_) src_->consumed(p_);
  }

 private:
  Status more() {
    if (in_record_ && record_) keep_record_start();
    if (!src_) return kEndOfFile;
    Status r = src_->fill(p_, end_);
    record_ = p_;
    if (r.ok()) return r;
    p_ = end_ = record_ = nullptr;
    in_record_ = false;
    if (!r.end_of_file() && failure_.ok()) failure_ = r;
    return r;
  }
  // The window is about to change inside a record: what it held of the record
  // is kept for record_text().
  void keep_record_start() {
    for (const char* q = record_; q < end_ && *q != '\r' && *q != '\n' && carried_.size() < kShownText; ++q)
      carried_.push_back(*q);
  }

  ByteSource* src_ = nullptr;
  const char* p_ = nullptr;
  const char* end_ = nullptr;
  const char* record_ = nullptr;  // where the current record's text starts in the window
  bool in_record_ = false;
  Status failure_;
  std::int64_t line_ = 0;
  std::string carried_;
};

}  // namespace recio
