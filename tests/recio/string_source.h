// A byte source over a string, delivered in windows of a chosen size so that
// values and records cross window boundaries.
#pragma once

#include <algorithm>
#include <string>

#include "recio/record_reader.h"

namespace recio::testing {

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string s, std::size_t window = 7) : s_(std::move(s)), window_(window) {}
  Status fill(const char*& begin, const char*& end) override {
    if (pos_ >= s_.size()) return kEndOfFile;
    std::size_t n = std::min(window_, s_.size() - pos_);
    begin = s_.data() + pos_;
    end = begin + n;
    pos_ += n;
    return kOk;
  }

 private:
  std::string s_;
  std::size_t window_;
  std::size_t pos_ = 0;
};

}  // namespace recio::testing
