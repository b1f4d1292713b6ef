// The free-form reader on arbitrary bytes: no crash, no sanitizer report, and
// no read beyond the bytes handed to it (each window is its own allocation).
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "recio/freeform_read.h"
#include "recio/record_reader.h"
#include "recio/text.h"

namespace {

class ExactWindows : public recio::ByteSource {
 public:
  ExactWindows(const std::uint8_t* data, std::size_t size, std::size_t window)
      : data_(data), size_(size), window_(window) {}
  recio::Status fill(const char*& begin, const char*& end) override {
    if (pos_ >= size_) return recio::kEndOfFile;
    std::size_t n = std::min(window_, size_ - pos_);
    current_ = std::make_unique<char[]>(n);
    std::memcpy(current_.get(), data_ + pos_, n);
    pos_ += n;
    begin = current_.get();
    end = begin + n;
    return recio::kOk;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_, window_, pos_ = 0;
  std::unique_ptr<char[]> current_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte picks the items of each read, the second the window size
  // and whether the reads are bounded by their line (the command line's).
  std::uint8_t pattern = data[0];
  const bool line_bound = data[1] & 0x80;
  ExactWindows src(data + 2, size - 2, 1 + data[1] % 64);
  recio::RecordReader r(&src);
  std::int32_t i1 = 0, i2 = 0;
  float f1 = 0, f2 = 0, f3 = 0;
  recio::Text<12> t12;
  recio::Text<1> t1;
  for (int read = 0; read < 64; ++read) {
    std::vector<recio::Target> items;
    switch ((pattern >> (2 * (read % 4))) & 3) {
      case 0: items = {f1, f2}; break;
      case 1: items = {f1, f2, f3, f1, f2, f3}; break;
      case 2: items = {t12, i1, t12, i2}; break;
      default: items = {i1, t1, f1}; break;
    }
    recio::ReadResult res = recio::FreeFormReader(r, line_bound).run(items);
    r.end_record();
    if (res.status.end_of_file()) break;
  }
  return 0;
}
