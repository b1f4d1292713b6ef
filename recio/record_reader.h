// The characters of text records, read from a byte stream. A record's data ends
// at its first CR or LF; the record itself ends after the next LF, so CR LF and
// LF both end a line and text between a lone CR and the LF is lost.
#pragma once

#include <cstring>
#include <string_view>

#include "recio/errors.h"

namespace recio {

// Supplies the bytes of a stream window by window.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Makes the next bytes available: kOk, kEndOfFile or an error number.
  virtual int fill(const char*& begin, const char*& end) = 0;
  // The reader has consumed the bytes of the current window up to `upto`.
  virtual void consumed(const char* /*upto*/) {}
};

class RecordReader {
 public:
  static constexpr int kEndOfRecord = -1;

  RecordReader() = default;
  explicit RecordReader(ByteSource* src) : src_(src) {}
  void attach(ByteSource* src) {
    src_ = src;
    p_ = end_ = nullptr;
    in_record_ = false;
    failure_ = kOk;
  }
  // A failure of the source (the system refused a read): the reader then
  // sees the end of the data, and the statement reports this instead.
  int failure() const { return failure_; }
  void clear_failure() { failure_ = kOk; }

  // Starts a record: kOk, or kEndOfFile when no byte is left.
  int begin_record() {
    if (p_ == end_ && more() != kOk) return kEndOfFile;
    in_record_ = true;
    return kOk;
  }
  // The current character of the record, or kEndOfRecord at its end.
  int peek() {
    if (p_ == end_ && (!in_record_ || more() != kOk)) return kEndOfRecord;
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
      more();
    }
  }
  // Fast access for scanners: the bytes of the current window from the position.
  const char* pos() const { return p_; }
  const char* window_end() const { return end_; }
  void set_pos(const char* p) { p_ = p; }

  // Tells the source how far the reader has got (before a write cuts the file).
  void sync() {
    if (src_ && p_) src_->consumed(p_);
  }

 private:
  int more() {
    if (!src_) return kEndOfFile;
    int r = src_->fill(p_, end_);
    if (r == kOk) return r;
    p_ = end_ = nullptr;
    in_record_ = false;
    if (r != kEndOfFile && failure_ == kOk) failure_ = r;
    return r;
  }

  ByteSource* src_ = nullptr;
  const char* p_ = nullptr;
  const char* end_ = nullptr;
  bool in_record_ = false;
  int failure_ = kOk;
};

}  // namespace recio
