// The digit pairs "00" to "99", for turning an integer into characters
// without a division per digit.
#pragma once

#include <array>
#include <cstddef>

namespace recio {

inline constexpr auto kDigitPairs = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    t[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

// The characters of n (below 100), two of them.
inline const char* digit_pair(unsigned n) { return &kDigitPairs[static_cast<std::size_t>(2 * n)]; }

}  // namespace recio
