// Fixed-length, blank-padded texts: file names, the memo, one-letter answers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace recio {

template <std::size_t N>
struct Text {
  char c[N];

  Text() { std::fill_n(c, N, ' '); }
  explicit Text(std::string_view s) { assign(s); }

  // Takes the first N characters of s and pads the rest with blanks.
  void assign(std::string_view s) {
    std::size_t n = std::min(s.size(), N);
    std::copy_n(s.data(), n, c);
    std::fill(c + n, c + N, ' ');
  }
  std::string_view view() const { return {c, N}; }
  std::string str() const { return std::string(c, N); }
  static constexpr std::size_t size() { return N; }
  char& operator[](std::size_t i) { return c[i]; }
  char operator[](std::size_t i) const { return c[i]; }
  bool operator==(const Text&) const = default;
};

// The text without its leading and trailing blanks.
inline std::string_view trim_blanks(std::string_view s) {
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

}  // namespace recio
