// The lines of a file read as a stream: bytes come from a unit in large
// blocks through the record layer, and each line is handed out as it ends,
// whatever ends it (CR LF, LF, a lone CR). A Ctrl-Z ends the file, as it did
// on the systems that wrote one after the last record. Only a line that
// runs across the end of a block is copied.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recio/runtime.h"

namespace jcamp {

class LineSource {
 public:
  LineSource(recio::Runtime& rt, int unit);

  // The next line without its line end, or false at the end of the file.
  // The view lasts until the next call.
  bool next(std::string_view& line);
  // The number (from 1) of the line handed out last.
  std::int64_t line_number() const { return line_number_; }

 private:
  void refill();

  recio::Runtime& rt_;
  int unit_;
  std::vector<char> block_;
  std::size_t pos_ = 0, size_ = 0;
  bool last_block_ = false;  // the file has no bytes after the block held
  bool ended_ = false;       // the end of the file, or a Ctrl-Z, was met
  bool after_cr_ = false;    // the last line ended with a CR: an LF next belongs to it
  std::string carried_;      // a line begun in an earlier block
  std::int64_t line_number_ = 0;
};

}  // namespace jcamp
