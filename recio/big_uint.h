// A small unsigned big integer of a fixed number of 32-bit limbs, on the
// stack, for the exact paths of the conversions: the rare values whose
// numerators and denominators outgrow 128 bits. A value that would need more
// limbs than it has is a fault of the program, never of its input (each user
// bounds its values well inside its size): it stops before it writes beyond
// the limbs.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace recio {

template <int Limbs>
class BigUint {
 public:
  static constexpr int kLimbs = Limbs;

  explicit BigUint(std::uint64_t v = 0) {
    d_[0] = static_cast<std::uint32_t>(v);
    d_[1] = static_cast<std::uint32_t>(v >> 32);
    n_ = 2;
    trim();
  }
  static BigUint of(unsigned __int128 v) {
    BigUint b(static_cast<std::uint64_t>(v >> 64));
    b.shl(64);
    b.add_small(static_cast<std::uint64_t>(v));
    return b;
  }

  void mul_small(std::uint32_t f) {
    std::uint64_t carry = 0;
    for (int i = 0; i < n_; ++i) {
      std::uint64_t x = static_cast<std::uint64_t>(d_[i]) * f + carry;
      d_[i] = static_cast<std::uint32_t>(x);
      carry = x >> 32;
    }
    if (carry) {
      require_limbs(n_ + 1);
      d_[n_++] = static_cast<std::uint32_t>(carry);
    }
    trim();
  }
  // Times a 64-bit factor: the two halves' products added.
  void mul_u64(std::uint64_t f) {
    BigUint high = *this;
    high.mul_small(static_cast<std::uint32_t>(f >> 32));
    high.shl(32);
    mul_small(static_cast<std::uint32_t>(f));
    add(high);
  }
  void add_small(std::uint64_t v) {
    std::uint64_t carry = v;
    for (int i = 0; carry != 0; ++i) {
      if (i == n_) {
        require_limbs(n_ + 1);
        d_[n_++] = 0;
      }
      std::uint64_t x = static_cast<std::uint64_t>(d_[i]) + static_cast<std::uint32_t>(carry);
      d_[i] = static_cast<std::uint32_t>(x);
      carry = (carry >> 32) + (x >> 32);
    }
  }
  void add(const BigUint& o) {
    const int n = n_ > o.n_ ? n_ : o.n_;
    require_limbs(n + 1);
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
      const std::uint64_t x = static_cast<std::uint64_t>(i < n_ ? d_[i] : 0) + (i < o.n_ ? o.d_[i] : 0) + carry;
      d_[i] = static_cast<std::uint32_t>(x);
      carry = x >> 32;
    }
    n_ = n;
    if (carry) d_[n_++] = static_cast<std::uint32_t>(carry);
  }
  void shl(int bits) {
    if (n_ == 0 || bits == 0) return;
    int limbs = bits / 32, r = bits % 32;
    require_limbs(n_ + limbs + 1);  // the loop writes limbs 0 to n_ + limbs
    for (int i = n_ - 1 + limbs + 1; i >= 0; --i) {
      std::uint64_t hi = i - limbs >= 0 && i - limbs < n_ ? d_[i - limbs] : 0;
      std::uint64_t lo = i - limbs - 1 >= 0 && i - limbs - 1 < n_ ? d_[i - limbs - 1] : 0;
      d_[i] = static_cast<std::uint32_t>(r ? (hi << r) | (lo >> (32 - r)) : hi);
    }
    n_ += limbs + 1;
    trim();
  }
  void shr1() {
    for (int i = 0; i < n_; ++i) d_[i] = (d_[i] >> 1) | (i + 1 < n_ ? d_[i + 1] << 31 : 0);
    trim();
  }
  // An estimate of the value (its three leading limbs), for a first guess.
  double estimate() const {
    double d = 0.0;
    const int low = n_ > 3 ? n_ - 3 : 0;
    for (int i = n_ - 1; i >= low; --i) d = d * 4294967296.0 + d_[i];
    return std::ldexp(d, 32 * low);
  }
  int bits() const { return n_ == 0 ? 0 : 32 * (n_ - 1) + std::bit_width(d_[n_ - 1]); }
  bool zero() const { return n_ == 0; }
  int compare(const BigUint& o) const {
    if (n_ != o.n_) return n_ < o.n_ ? -1 : 1;
    for (int i = n_ - 1; i >= 0; --i)
      if (d_[i] != o.d_[i]) return d_[i] < o.d_[i] ? -1 : 1;
    return 0;
  }
  void subtract(const BigUint& o) {  // requires *this >= o
    std::int64_t borrow = 0;
    for (int i = 0; i < n_; ++i) {
      std::int64_t x = static_cast<std::int64_t>(d_[i]) - (i < o.n_ ? o.d_[i] : 0) - borrow;
      borrow = x < 0;
      d_[i] = static_cast<std::uint32_t>(x + (borrow << 32));
    }
    trim();
  }

 private:
  static void require_limbs(int n) {
    if (n > kLimbs) std::abort();
  }
  void trim() {
    while (n_ > 0 && d_[n_ - 1] == 0) --n_;
  }
  std::uint32_t d_[kLimbs] = {};
  int n_ = 0;
};

}  // namespace recio
