// A growing array of binary32 values that reads as zero where nothing was
// stored. It grows through realloc, doubling: where the C library moves a
// large block by remapping its pages (glibc), a spectrum of n points holds
// about 4n bytes an array at every moment of its reading; where realloc
// copies (macOS, the C runtime of Windows), the old block stands beside the
// new one for the copy, 8n bytes at most. Nothing counts on the remapping:
// the memory tests' bounds hold for a copying realloc too (make test-windows).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <utility>

namespace spectrum {

class Points {
 public:
  Points() = default;
  Points(const Points& o) { *this = o; }
  Points(Points&& o) noexcept { swap(o); }
  Points& operator=(const Points& o) {
    if (this != &o) {
      Points copy;
      copy.reserve(o.size_);
      if (o.size_) std::memcpy(copy.p_, o.p_, o.size_ * sizeof(float));
      copy.size_ = o.size_;
      swap(copy);
    }
    return *this;
  }
  Points& operator=(Points&& o) noexcept {
    Points moved(std::move(o));
    swap(moved);
    return *this;
  }
  ~Points() { std::free(p_); }

  std::size_t size() const { return size_; }
  float get(std::size_t i) const { return i < size_ ? p_[i] : 0.0f; }
  // The first n elements, as far as they are held.
  std::span<const float> first(std::size_t n) const { return {p_, n < size_ ? n : size_}; }
  float& at(std::size_t i) {
    if (i >= size_) grow(i + 1);
    return p_[i];
  }

  // Holds n elements at least, the new ones zero.
  void grow(std::size_t n) {
    if (n <= size_) return;
    if (n > cap_) reserve(n > 2 * cap_ ? n : 2 * cap_);
    std::memset(p_ + size_, 0, (n - size_) * sizeof(float));
    size_ = n;
  }
  // Room for n elements without holding them yet: untouched pages of a large
  // block cost no memory.
  void reserve(std::size_t n) {
    if (n <= cap_) return;
    void* p = std::realloc(p_, n * sizeof(float));
    if (!p) throw std::bad_alloc();
    p_ = static_cast<float*>(p);
    cap_ = n;
  }

 private:
  void swap(Points& o) noexcept {
    std::swap(p_, o.p_);
    std::swap(size_, o.size_);
    std::swap(cap_, o.cap_);
  }

  float* p_ = nullptr;
  std::size_t size_ = 0;  // elements that hold a value (stored or zero)
  std::size_t cap_ = 0;   // elements allocated
};

}  // namespace spectrum
