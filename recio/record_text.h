// The characters of one record under construction: kept inline for the short
// records the program writes, on the heap only beyond that.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace recio {

// Writes n blanks at o and returns the position after them. The few blanks of
// a field or a position move are stored directly: a loop of single stores
// would become a call of memset, which costs more than such fields.
inline char* put_blanks(char* o, std::size_t n) {
  for (; n >= 8; n -= 8, o += 8) std::memcpy(o, "        ", 8);
  if (n & 4) std::memcpy(o, "    ", 4), o += 4;
  if (n & 2) std::memcpy(o, "  ", 2), o += 2;
  if (n & 1) *o++ = ' ';
  return o;
}

class RecordText {
 public:
  static constexpr std::size_t kInline = 256;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {data(), size_}; }
  void clear() { size_ = 0; }

  // Makes room for n more characters and returns where they go.
  [[gnu::always_inline]] char* grow(std::size_t n) {
    if (size_ + n <= kInline && heap_.empty()) {  // the records of the program
      char* at = inline_ + size_;
      size_ += n;
      return at;
    }
    return grow_on_heap(n);
  }
  void append(std::string_view s) {
    if (!s.empty()) std::memcpy(grow(s.size()), s.data(), s.size());
  }
  void append_blanks(std::size_t n) { put_blanks(grow(n), n); }

 private:
  char* grow_on_heap(std::size_t n) {
    if (heap_.empty()) heap_.assign(inline_, size_);
    if (heap_.size() < size_ + n) heap_.resize(std::max(size_ + n, 2 * heap_.size()));
    char* at = heap_.data() + size_;
    size_ += n;
    return at;
  }
  char* data() { return heap_.empty() ? inline_ : heap_.data(); }
  const char* data() const { return heap_.empty() ? inline_ : heap_.data(); }

  char inline_[kInline];
  std::string heap_;
  std::size_t size_ = 0;
};

}  // namespace recio
