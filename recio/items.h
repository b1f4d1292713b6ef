// The items of a write (values) and of a read (targets): a 32-bit integer, a
// single-precision real or a fixed-length text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "recio/text.h"

namespace recio {

enum class ItemKind : std::uint8_t { Integer, Real, Text };

// An item to be written.
struct Value {
  ItemKind kind;
  std::int32_t i = 0;
  float r = 0.0f;
  std::string_view text;

  Value(std::int32_t v) : kind(ItemKind::Integer), i(v) {}
  Value(float v) : kind(ItemKind::Real), r(v) {}
  Value(std::string_view s) : kind(ItemKind::Text), text(s) {}
  Value(const char* s) : kind(ItemKind::Text), text(s) {}
  template <std::size_t N>
  Value(const Text<N>& t) : kind(ItemKind::Text), text(t.view()) {}
  Value(const FileName& n) : kind(ItemKind::Text), text(n.view()) {}
};

// A variable that a read stores into.
struct Target {
  ItemKind kind;
  void* ptr;
  std::size_t len = 0;  // characters, for a text: its fixed length, or what a name keeps
  bool whole = false;   // a file name, which takes the whole text instead of a fixed length
  int* place = nullptr; // a real whose reader also wants the decimal exponent of its last digit

  Target(std::int32_t& v) : kind(ItemKind::Integer), ptr(&v) {}
  Target(float& v) : kind(ItemKind::Real), ptr(&v) {}
  Target(float& v, int& last_place) : kind(ItemKind::Real), ptr(&v), place(&last_place) {}
  template <std::size_t N>
  Target(Text<N>& t) : kind(ItemKind::Text), ptr(t.c), len(N) {}
  Target(FileName& n) : kind(ItemKind::Text), ptr(&n), len(FileName::kKept), whole(true) {}

  std::int32_t& integer() const { return *static_cast<std::int32_t*>(ptr); }
  float& real() const { return *static_cast<float*>(ptr); }
  // Stores a text: a fixed-length item takes its first characters and blanks
  // after them; a name takes the text as it is.
  void store_text(std::string_view s) const {
    if (whole) return static_cast<FileName*>(ptr)->assign(s);
    char* c = static_cast<char*>(ptr);
    std::size_t n = std::min(s.size(), len);
    std::copy_n(s.data(), n, c);
    std::fill(c + n, c + len, ' ');
  }
};

}  // namespace recio
