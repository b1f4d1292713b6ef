#include "columns/xy_format.h"

#include <string>
#include <vector>

#include "columns/strict_lines.h"
#include "recio/compiled_layout.h"
#include "recio/read.h"
#include "spectrum/even_axis.h"
#include "spectrum/exact_axis.h"

namespace columns {

void RDXY(recio::Runtime& rt, int unit, spectrum::Spectrum& s) {
  if (rt.profile().strict()) return read_pairs(rt, unit, s);
  const std::int32_t capacity = rt.profile().capacity();
  std::int32_t count = 0;
  PlainBlock<2> block;
  while (count < capacity) {
    // The plain lines as they come, any other line by its statement.
    if (const std::int32_t n = recio::read_free_plain(rt, unit, 2, block.values(capacity - count))) {
      store_pairs(s, count, block.v, n);
      count += n;
      continue;
    }
    auto r = recio::read_free(rt, unit, {s.X(count + 1), s.Y(count + 1)}, recio::Handles::EndOfFile);
    if (r.status.end_of_file()) break;
    ++count;
  }
  s.NPTS = count;
  s.XFIRST = s.x(1);
  s.XLAST = s.last_abscissa();  // no point read: the first abscissa, as XFIRST
}

void read_pairs(recio::Runtime& rt, int unit, spectrum::Spectrum& s) {
  const std::int32_t capacity = rt.profile().capacity();
  StrictLines lines(rt, unit);
  std::int32_t count = 0;
  std::vector<std::int8_t> places;  // of each abscissa's last digit, for the even-axis rule
  PlainBlock<2> block;
  for (float x = 0, y = 0;;) {
    if (const std::int32_t n = lines.plain(2, block.values(capacity - count), block.places())) {
      store_pairs(s, count, block.v, n);
      for (std::int32_t j = 0; j < n; ++j) places.push_back(spectrum::place_byte(block.place[2 * j]));
      count += n;
      continue;
    }
    int place = 0;
    const int n = lines.next({{x, place}, y});
    if (n == 0) break;
    if (n == 1) lines.fail("an abscissa without its ordinate");
    if (count == capacity) lines.fail("more than " + std::to_string(capacity) + " points");
    ++count;
    s.X(count) = x;
    s.Y(count) = y;
    places.push_back(spectrum::place_byte(place));
  }
  s.NPTS = count;
  s.XFIRST = s.x(1);
  s.XLAST = s.last_abscissa();
  s.axis = spectrum::Axis::Stored;
  spectrum::decide_axis(s, places);
}

void WRXY(recio::Runtime& rt, int unit, const spectrum::Spectrum& s) {
  static constexpr recio::Layout kLine("(1X,F9.3,2X,E14.7)");
  // An even axis of the command line: each abscissa's exact value rounded
  // once to the field, not its binary32 value rounded again.
  if (s.axis == spectrum::Axis::Even && s.even) {
    const spectrum::ExactAxis axis(*s.even, s.NPTS);
    if (axis.finite()) {
      for (std::int32_t I = 1; I <= s.NPTS; ++I) recio::write_formatted<kLine>(rt, unit, axis.digits(I), s.y(I));
      return;
    }
  }
  for (std::int32_t I = 1; I <= s.NPTS; ++I) recio::write_formatted<kLine>(rt, unit, s.x(I), s.y(I));
}

}  // namespace columns
