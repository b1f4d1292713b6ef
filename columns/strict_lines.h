// The command line's reading of a text file: line by line, each line holding
// exactly what its format puts there. A UTF-8 byte-order mark at the start is
// skipped. Blank lines are skipped, and so are the lines before the first
// value that hold no number at all (a header, recio::line_holds_number); the
// first line that holds one begins the data, and anything that breaks the
// format there or later fails the conversion, naming the file and the line.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "recio/items.h"
#include "recio/read.h"
#include "recio/runtime.h"
#include "spectrum/spectrum.h"

namespace columns {

class StrictLines {
 public:
  // The unit is open and nothing of it read yet.
  StrictLines(recio::Runtime& rt, int unit);

  // Reads the next line that holds values into the items: how many it holds
  // (1 to items.size()), or 0 at the end of the file. A line with more values
  // than the items, or one that is no number where a number belongs, fails.
  int next(std::span<const recio::Target> items);
  int next(std::initializer_list<recio::Target> items) {
    return next(std::span<const recio::Target>(items.begin(), items.size()));
  }

  // The plain lines that follow (recio::read_line_plain), each of exactly
  // per_line values, as next() would read them: at most values.size() /
  // per_line lines. 0 when the next line is not plain: next() reads it.
  std::int32_t plain(int per_line, std::span<float> values, std::span<int> places);

  // Fails the conversion at the line read last (no line once the lines have
  // run out).
  [[noreturn]] void fail(std::string reason, std::string report = {});

 private:
  recio::Runtime& rt_;
  int unit_;
  bool values_seen_ = false;
  recio::Where where_;
};

// The values and places of a block of plain lines (StrictLines::plain,
// recio::read_free_plain) of up to PerLine values.
template <int PerLine>
struct PlainBlock {
  static constexpr std::int32_t kLines = 256;
  float v[kLines * PerLine];
  int place[kLines * PerLine];

  // Room for at most `lines` lines (and no more than the block holds).
  std::span<float> values(std::int32_t lines) {
    return {v, static_cast<std::size_t>(PerLine * (lines < kLines ? lines : kLines))};
  }
  std::span<int> places() { return place; }
};

// Points after the first `count`: n abscissa and ordinate pairs, as a block
// holds them. The last is stored first, so that the spectrum grows once for
// all of them.
void store_pairs(spectrum::Spectrum& s, std::int32_t count, const float* v, std::int32_t n);

}  // namespace columns
