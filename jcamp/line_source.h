// The lines of a file read as a stream: bytes come from a unit in large
// blocks through the record layer, and each line is handed out as it ends,
// whatever ends it (CR LF, LF, a lone CR). The unit is a text file's: a run
// of Ctrl-Z and NUL bytes that reaches the end of the file (what the systems
// that wrote a Ctrl-Z after the last record left) is not read, and such a
// byte anywhere else is data. A UTF-8 byte-order mark at the start is
// skipped. Only a line that runs across the end of a block is copied, and no
// line may be longer than kMaxLine bytes: the conversion fails there, so that
// an endless line cannot take memory without end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recio/runtime.h"

namespace jcamp {

class LineSource {
 public:
  // The most bytes of a line: far beyond the 80 characters of a JCAMP-DX
  // line, and beyond the longest value a block keeps (Values::kMaxValue).
  static constexpr std::size_t kMaxLine = std::size_t{1} << 20;

  // `name` is the file's, for the refusal of a line that is too long.
  LineSource(recio::Runtime& rt, int unit, std::string_view name);

  // The next line without its line end, or false at the end of the file.
  // The view lasts until the next call.
  bool next(std::string_view& line);
  // The number (from 1) of the line handed out last.
  std::int64_t line_number() const { return line_number_; }

 private:
  void refill();

  void carry(const char* b, std::size_t n);

  recio::Runtime& rt_;
  int unit_;
  std::string_view name_;
  std::vector<char> block_;
  std::size_t pos_ = 0, size_ = 0;
  bool first_block_ = true;
  bool last_block_ = false;  // the file has no bytes after the block held
  bool ended_ = false;       // the end of the file was met
  bool after_cr_ = false;    // the last line ended with a CR: an LF next belongs to it
  std::string carried_;      // a line begun in an earlier block
  std::int64_t line_number_ = 0;
};

}  // namespace jcamp
