// The characters of one record under construction: kept inline for the short
// records the program writes, on the heap only beyond that.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace recio {

class RecordText {
 public:
  static constexpr std::size_t kInline = 256;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {data(), size_}; }
  void clear() { size_ = 0; }

  // Makes room for n more characters and returns where they go.
  char* grow(std::size_t n) {
    if (size_ + n > kInline && heap_.size() < size_ + n) {
      if (heap_.empty()) heap_.assign(inline_, size_);
      heap_.resize(std::max(size_ + n, 2 * heap_.size()));
    }
    char* at = data() + size_;
    size_ += n;
    return at;
  }
  void append(std::string_view s) {
    if (!s.empty()) std::memcpy(grow(s.size()), s.data(), s.size());
  }
  void append(std::size_t n, char c) {
    if (n) std::memset(grow(n), c, n);
  }

 private:
  char* data() { return heap_.empty() ? inline_ : heap_.data(); }
  const char* data() const { return heap_.empty() ? inline_ : heap_.data(); }

  char inline_[kInline];
  std::string heap_;
  std::size_t size_ = 0;
};

}  // namespace recio
