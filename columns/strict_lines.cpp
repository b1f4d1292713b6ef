#include "columns/strict_lines.h"

#include <utility>

namespace columns {

StrictLines::StrictLines(recio::Runtime& rt, int unit) : rt_(rt), unit_(unit) {
  if (recio::RecordReader* r = rt.units().file_reader(unit)) r->skip_byte_order_mark();
}

int StrictLines::next(std::span<const recio::Target> items) {
  for (;;) {
    recio::ReadResult r = recio::read_line(rt_, unit_, items, recio::Handles::Everything);
    if (r.status.end_of_file() && r.stored == 0) {
      where_ = {};
      return 0;
    }
    where_ = std::move(r.where);
    if (r.status) {
      // Lines of words before the first value are a header; from the first
      // line that holds a number on, every line is data.
      if (!values_seen_ && r.line_end_seen && !r.holds_number) continue;
      fail(recio::describe(r.status), "F" + std::to_string(recio::report_number(r.status)));
    }
    if (r.stored == 0) continue;  // a blank line
    if (r.more_on_line) fail("more than " + std::to_string(items.size()) + (items.size() == 1 ? " value" : " values"));
    values_seen_ = true;
    return r.stored;
  }
}

std::int32_t StrictLines::plain(int per_line, std::span<float> values, std::span<int> places) {
  const std::int32_t n = recio::read_line_plain(rt_, unit_, per_line, values, places);
  if (n > 0) {
    // Without this, text after lines read in bulk would pass as a header in next().
    values_seen_ = true;
    where_.line = rt_.units().where(unit_).line;
  }
  return n;
}

void StrictLines::fail(std::string reason, std::string report) {
  // The line read last is still the reader's: its text is there to show.
  const recio::Where at = where_.line > 0 ? rt_.units().where(unit_) : recio::Where{};
  rt_.fail({std::string(rt_.units().name_of(unit_)), std::move(reason), at.line, at.text, std::move(report)});
}

void store_pairs(spectrum::Spectrum& s, std::int32_t count, const float* v, std::int32_t n) {
  for (std::int32_t j = n - 1; j >= 0; --j) {
    s.X(count + 1 + j) = v[2 * j];
    s.Y(count + 1 + j) = v[2 * j + 1];
  }
}

}  // namespace columns
