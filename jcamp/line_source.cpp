#include "jcamp/line_source.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "recio/file_statements.h"

namespace jcamp {
namespace {

constexpr std::size_t kBlock = 1 << 16;

// A byte that ends a line.
constexpr auto kStops = [] {
  std::array<bool, 256> t{};
  t['\r'] = t['\n'] = true;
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
    if (has_byte(w, '\n') || has_byte(w, '\r')) break;
  }
  while (i < n && !kStops[static_cast<unsigned char>(b[i])]) ++i;
  return i;
}

}  // namespace

LineSource::LineSource(recio::Runtime& rt, int unit, std::string_view name)
    : rt_(rt), unit_(unit), name_(name), block_(kBlock) {}

void LineSource::refill() {
  std::size_t got = 0;
  const recio::Status st = recio::read_bytes(
      rt_, unit_, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(block_.data()), block_.size()),
      recio::Handles::EndOfFile, [&](std::span<std::uint8_t> bytes) { got = bytes.size(); });
  size_ = st.end_of_file() ? got : block_.size();
  last_block_ = st.end_of_file();
  pos_ = 0;
  if (first_block_ && size_ >= 3 && std::memcmp(block_.data(), "\xEF\xBB\xBF", 3) == 0) pos_ = 3;
  first_block_ = false;
}

void LineSource::carry(const char* b, std::size_t n) {
  if (carried_.size() + n > kMaxLine)
    rt_.fail(recio::Failure(std::string(name_), "a line longer than " + std::to_string(kMaxLine) + " bytes",
                            line_number_ + 1, carried_.substr(0, 160)));
  carried_.append(b, n);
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
      carry(b + pos_, i - pos_);
      carrying = true;
      pos_ = i;
      continue;
    }
    std::string_view here(b + pos_, i - pos_);
    if (carrying) {
      carry(here.data(), here.size());
      here = carried_;
    }
    after_cr_ = b[i] == '\r';
    pos_ = i + 1;
    line = here;
    ++line_number_;
    return true;
  }
}

}  // namespace jcamp
