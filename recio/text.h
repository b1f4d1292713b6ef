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
  static constexpr std::size_t size() { return N; }
  char& operator[](std::size_t i) { return c[i]; }
  char operator[](std::size_t i) const { return c[i]; }
  bool operator==(const Text&) const = default;
};

// A file name as typed or as a job file gives it, path included, held whole:
// up to kMaxName characters are a name, and one more is kept so that a longer
// name is refused when it is opened instead of being cut. Trailing blanks are
// dropped. It is shown blank-padded to at least 12 characters, so that the
// messages that show a name of up to 12 characters keep their columns.
class FileName {
 public:
  static constexpr std::size_t kMaxName = 4095;
  static constexpr std::size_t kKept = kMaxName + 1;
  static constexpr std::size_t kShown = 12;

  FileName() : s_(kShown, ' ') {}
  explicit FileName(std::string_view s) { assign(s); }

  void assign(std::string_view s) {
    s = s.substr(0, std::min(s.size(), kKept));
    std::size_t end = s.find_last_not_of(' ');
    s_.assign(s.substr(0, end == std::string_view::npos ? 0 : end + 1));
    if (s_.size() < kShown) s_.resize(kShown, ' ');
  }
  // The name as shown and as given to an open: at least 12 characters.
  std::string_view view() const { return s_; }
  bool operator==(const FileName&) const = default;

 private:
  std::string s_;
};

// The text without its leading and trailing blanks.
inline std::string_view trim_blanks(std::string_view s) {
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// ASCII letters in upper case, every other byte as it is.
inline std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// The same without blanks and tabs anywhere ("Arbitrary Units" is
// ARBITRARYUNITS), for comparing words as files space them.
inline std::string squeezed_upper(std::string_view s) {
  std::string u;
  for (char c : upper(s))
    if (c != ' ' && c != '\t') u += c;
  return u;
}

}  // namespace recio
