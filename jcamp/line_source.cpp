#include "jcamp/line_source.h"

#include <array>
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
    std::size_t i = pos_;
    while (i < size_ && !kStops[static_cast<unsigned char>(b[i])]) ++i;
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
