#include "jcamp/line_source.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "recio/file_statements.h"

namespace jcamp {
namespace {

constexpr std::size_t kBlock = 1 << 16;
constexpr char kCtrlZ = 0x1a;

// A byte that ends a line or the file.
constexpr auto kStops = [] {
  std::array<bool, 256> t{};
  t['\r'] = t['\n'] = t[static_cast<unsigned char>(kCtrlZ)] = true;
  return t;
}();

// Whether any byte of the word w is b: the classic test for a zero byte in w ^ b.
constexpr bool has_byte(std::uint64_t w, unsigned char b) {
  const std::uint64_t x = w ^ (0x0101010101010101u * b);
  return ((x - 0x0101010101010101u) & ~x & 0x8080808080808080u) != 0;
}

// The first stop in b[i, n): eight bytes at a time while none of them stops,
// then one at a time.
std::size_t next_stop(const char* b, std::size_t i, std::size_t n) {
  for (std::uint64_t w; i + 8 <= n; i += 8) {
    std::memcpy(&w, b + i, 8);
    if (has_byte(w, '\n') || has_byte(w, '\r') || has_byte(w, kCtrlZ)) break;
  }
  while (i < n && !kStops[static_cast<unsigned char>(b[i])]) ++i;
  return i;
}

}  // namespace

LineSource::LineSource(recio::Runtime& rt, int unit) : rt_(rt), unit_(unit), block_(kBlock) {}

void LineSource::refill() {
  std::size_t got = 0;
  const recio::Status st = recio::read_bytes(
      rt_, unit_, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(block_.data()), block_.size()),
      recio::Handles::EndOfFile, [&](std::span<std::uint8_t> bytes) { got = bytes.size(); });
  size_ = st.end_of_file() ? got : block_.size();
  last_block_ = st.end_of_file();
  pos_ = 0;
}

bool LineSource::next(std::string_view& line) {
  if (ended_) return false;
  carried_.clear();
  bool carrying = false;
  for (;;) {
    if (pos_ == size_) {
      if (last_block_) {
        ended_ = true;
        if (!carrying) return false;
        line = carried_;
        ++line_number_;
        return true;
      }
      refill();
      continue;
    }
    const char* b = block_.data();
    if (after_cr_) {
      after_cr_ = false;
      if (b[pos_] == '\n') {
        ++pos_;
        continue;
      }
    }
    const std::size_t i = next_stop(b, pos_, size_);
    if (i == size_) {  // the line goes on in the next block
      carried_.append(b + pos_, i - pos_);
      carrying = true;
      pos_ = i;
      continue;
    }
    std::string_view here(b + pos_, i - pos_);
    if (carrying) {
      carried_.append(here);
      here = carried_;
    }
    const char stop = b[i];
    pos_ = i + 1;
    if (stop == kCtrlZ) {
      ended_ = true;
      if (here.empty()) return false;
    }
    after_cr_ = stop == '\r';
    line = here;
    ++line_number_;
    return true;
  }
}

}  // namespace jcamp
