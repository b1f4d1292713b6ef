/*
 * Reads and writes points packed three to a line. The profile picks the reader: the strict one
 * refuses a line that breaks the format and ends by deciding the axis, while the classic one fills
 * groups of six values until the file or the room for groups ends. Both take runs of plain lines
 * as blocks and fall back to a single read for any other line, with count as the number of points
 * stored so far. Writing goes through one routine, whatever supplies the abscissae.
 */
#include "columns/six_xy_format.h"

#include <string>
#include <vector>

#include "columns/strict_lines.h"
#include "recio/compiled_layout.h"
#include "recio/read.h"
#include "recio/write.h"
#include "spectrum/even_axis.h"
#include "spectrum/exact_axis.h"

namespace columns {

using recio::Layout;

namespace {

void read_strictly(recio::Runtime& rt, int unit, spectrum::Spectrum& s) {
  const std::int32_t capacity = rt.profile().capacity();
  StrictLines lines(rt, unit);
  std::int32_t count = 0;
  std::vector<std::int8_t> places;  // of each abscissa's last digit, for the even-axis rule
  float v[6] = {};
  int place[3] = {};
  PlainBlock<6> block;
  // A block is offered only the whole lines that still fit. With a capacity of 10 and 9 points
  // stored, (10 - 9) / 3 leaves room for none, so next() reads the line and the check on count
  // decides.
  for (;;) {
    // Whole lines of three points as they come, any other line by its statement.
    if (const std::int32_t n = lines.plain(6, block.values((capacity - count) / 3), block.places())) {
      store_pairs(s, count, block.v, 3 * n);
      // Values alternate, so the abscissa of pair j has its place at 2 * j. One entry is added for
      // each point, which keeps places in step with the spectrum.
      for (std::int32_t j = 0; j < 3 * n; ++j) places.push_back(spectrum::place_byte(block.place[2 * j]));
      count += 3 * n;
      continue;
    }
    const int n = lines.next({{v[0], place[0]}, v[1], {v[2], place[1]}, v[3], {v[4], place[2]}, v[5]});
    if (n == 0) break;
    if (n % 2 != 0) lines.fail("an abscissa without its ordinate");
    // Checked before the line is stored, so no point is ever put beyond the capacity.
    if (count + n / 2 > capacity) lines.fail("more than " + std::to_string(capacity) + " points");
    for (int k = 0; k < n / 2; ++k) {
      ++count;
      s.X(count) = v[2 * k];
      s.Y(count) = v[2 * k + 1];
      places.push_back(spectrum::place_byte(place[k]));
    }
  }
  // The count and the ends are set before decide_axis is given the spectrum.
  s.NPTS = count;
  s.XFIRST = s.x(1);
  s.XLAST = s.last_abscissa();
  s.axis = spectrum::Axis::Stored;
  spectrum::decide_axis(s, places);
}

}  // namespace

void RD6XY(recio::Runtime& rt, int unit, std::string_view INFILE, spectrum::Spectrum& s) {
  static constexpr Layout kLimit("(\"   File \",A,\": \",I6,\" lines read & converted but\",\" end of input file not reached\")");
  if (rt.profile().strict()) return read_strictly(rt, unit, s);
  // Only whole groups are read: a capacity of 16384 gives 5461 groups, or 16383 points.
  const std::int32_t MAXLINES = rt.profile().capacity() / 3;
  std::int32_t count = 0;
  bool ended = false;
  PlainBlock<6> block;
  for (std::int32_t L = 1; L <= MAXLINES && !ended; ++L) {
    if (const std::int32_t n = recio::read_free_plain(rt, unit, 6, block.values(MAXLINES - L + 1))) {
      store_pairs(s, count, block.v, 3 * n);
      count += 3 * n;
      // The loop's own ++L adds the last line of the block: four lines read at L = 1 make L 4 here
      // and 5 at the next turn.
      L += n - 1;
      continue;
    }
    // The group's first point, counted from 1: group 3 begins at point 7. Until the file ends,
    // count is J - 1, so blocks and single reads join without a gap.
    std::int32_t J = 3 * (L - 1) + 1;
    auto r = recio::read_free(rt, unit, {s.X(J), s.Y(J), s.X(J + 1), s.Y(J + 1), s.X(J + 2), s.Y(J + 2)},
                              recio::Handles::EndOfFile);
    if (r.status.end_of_file()) {
      // Three values stored before the end give (3 + 1) / 2 = 2 points, and none give 0.
      count += (r.stored + 1) / 2;  // a point counts from its abscissa on
      ended = true;
    } else {
      count += 3;
    }
  }
  if (!ended) recio::write_formatted(rt, recio::kConsole, kLimit, {INFILE, MAXLINES});
  s.NPTS = count;
  s.XFIRST = s.x(1);
  s.XLAST = s.last_abscissa();  // no point read: the first abscissa, as XFIRST
}

namespace {

// The lines of three, then the last of one, two or three points, each
// abscissa as abscissa(I) gives it.
template <class Abscissa>
void write_lines(recio::Runtime& rt, int unit, const spectrum::Spectrum& s, Abscissa abscissa) {
  static constexpr Layout kThree("(3(F9.3,1X,E14.7,10X))");
  static constexpr Layout kTwo("(2(F9.3,1X,E14.7,10X))");
  static constexpr Layout kOne("(F9.3,1X,E14.7)");
  // Seven points make 3 lines with 1 point on the last, six make 2 lines with 3. NLAST is never 0,
  // so a full last line takes the three-point layout.
  const std::int32_t NLINES = s.NPTS / 3 + (s.NPTS % 3 != 0 ? 1 : 0);
  const std::int32_t NLAST = s.NPTS - 3 * (NLINES - 1);
  for (std::int32_t L = 1; L <= NLINES; ++L) {
    std::int32_t J = 3 * (L - 1) + 1;
    std::int32_t pairs = L < NLINES ? 3 : NLAST;
    if (pairs == 3) {
      recio::write_formatted<kThree>(rt, unit, abscissa(J), s.y(J), abscissa(J + 1), s.y(J + 1), abscissa(J + 2), s.y(J + 2));
    } else if (pairs == 2) {
      recio::write_formatted<kTwo>(rt, unit, abscissa(J), s.y(J), abscissa(J + 1), s.y(J + 1));
    } else {
      recio::write_formatted<kOne>(rt, unit, abscissa(J), s.y(J));
    }
  }
}

}  // namespace

void WR6XY(recio::Runtime& rt, int unit, const spectrum::Spectrum& s) {
  if (s.NPTS < 1) return;
  // An even axis of the command line: each abscissa's exact value rounded
  // once to the field.
  if (s.axis == spectrum::Axis::Even && s.even) {
    // The lambda refers to this axis, which lives until write_lines returns. An axis that is not
    // finite falls through to the stored abscissae.
    const spectrum::ExactAxis axis(*s.even, s.NPTS);
    if (axis.finite()) return write_lines(rt, unit, s, [&](std::int32_t I) { return axis.digits(I); });
  }
  write_lines(rt, unit, s, [&](std::int32_t I) { return s.x(I); });
}

}  // namespace columns
