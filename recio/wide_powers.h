// What the exact arithmetic of the readers, the editors and the even axis
// shares: the width of a 128-bit integer, the powers of five it holds, and
// the powers of ten that binary64 holds exactly.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace recio {

// The bits an unsigned 128-bit integer needs (0 for 0).
constexpr int bit_width(unsigned __int128 v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  return high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(v));
}

// 5^k for k from 0 to 55 (5^55 < 2^128).
inline constexpr auto kPow5 = [] {
  std::array<unsigned __int128, 56> t{};
  t[0] = 1;
  for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 5;
  return t;
}();

// 10^k for k from 0 to 22, each exact in binary64 (5^22 < 2^53).
inline constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace recio
