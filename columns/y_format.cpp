/*
 * Reads and writes a spectrum as its two end abscissae, a count and the ordinates, so that the
 * abscissae in between are never in the file. The strict reader checks the count against the
 * ordinates it finds and fills the axis once they are all in. The classic one works out the
 * spacing first and sets each abscissa right after its ordinate. The writer puts out the same
 * three header values, from the exact axis where there is one and otherwise from XFIRST and XLAST.
 */
#include "columns/y_format.h"

#include <cmath>
#include <string>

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
  StrictLines lines(rt, unit);
  float count = 0.0f;
  int place[3] = {};
  // Lets one loop read the three header lines in their fixed order, each into its own variable.
  float* header[3] = {&s.XFIRST, &s.XLAST, &count};
  for (int k = 0; k < 3; ++k)
    if (lines.next({{*header[k], place[k]}}) == 0)
      lines.fail("the header ends before its three values: first abscissa, last abscissa, count");
  // Written as a negated >= so that a NaN fails too. Infinity passes this line but not the
  // capacity check, so the conversion to an integer below gets a value in range.
  if (!(count >= 0.0f) || std::trunc(count) != count) lines.fail("the point count is no whole number");
  const std::int32_t capacity = rt.profile().capacity();
  if (count > static_cast<float>(capacity)) lines.fail("more than " + std::to_string(capacity) + " points");
  s.NPTS = static_cast<std::int32_t>(count);
  s.reserve(s.NPTS);
  PlainBlock<1> block;
  for (std::int32_t I = 1; I <= s.NPTS; ++I) {
    if (const std::int32_t n = lines.plain(1, block.values(s.NPTS - I + 1), {})) {
      for (std::int32_t j = 0; j < n; ++j) s.Y(I + j) = block.v[j];
      I += n - 1;
      continue;
    }
    if (lines.next({s.Y(I)}) == 0)
      lines.fail("the file ends after " + std::to_string(I - 1) + " of its " + std::to_string(s.NPTS) + " ordinates");
  }
  // One more read has to find the end of the file; blank lines after the last ordinate do no harm,
  // as next() passes over them.
  float more = 0.0f;
  if (lines.next({more}) != 0) lines.fail("more ordinates than the count of " + std::to_string(s.NPTS));
  // The ends are the header's decimals as written.
  s.axis = spectrum::Axis::Even;
  s.even = spectrum::EvenAxis{spectrum::end_as_written(s.XFIRST, place[0]), spectrum::end_as_written(s.XLAST, place[1])};
  // No abscissa has been stored up to here; they are filled in last, after the axis is decided.
  spectrum::decide_axis(s);
  spectrum::fill_exact_even_axis(rt, s);
}

}  // namespace

void RDY(recio::Runtime& rt, int unit, spectrum::Spectrum& s) {
  if (rt.profile().strict()) return read_strictly(rt, unit, s);
  float count = 0.0f;
  recio::read_free(rt, unit, {s.XFIRST});
  recio::read_free(rt, unit, {s.XLAST});
  recio::read_free(rt, unit, {count});

  s.NPTS = rt.real_to_int32(count);
  const float DX = spectrum::axis_spacing(rt, s.XFIRST, s.XLAST, s.NPTS);  // from the count before any capping
  if (const std::int32_t capacity = rt.profile().capacity(); s.NPTS > capacity) {
    // A count of 20000 with a capacity of 16384 keeps the spacing of 20000 points, and XLAST moves
    // to the abscissa of point 16384, so that the ends and the count still describe one axis.
    s.NPTS = capacity;
    s.XLAST = spectrum::axis_point(rt, s.XFIRST, DX, capacity);
  }
  PlainBlock<1> block;
  for (std::int32_t I = 1; I <= s.NPTS;) {
    // The plain lines as they come, any other line by its statement.
    std::int32_t n = recio::read_free_plain(rt, unit, 1, block.values(s.NPTS - I + 1));
    if (n > 0) {
      for (std::int32_t j = 0; j < n; ++j) s.Y(I + j) = block.v[j];
    } else {
      recio::read_free(rt, unit, {s.Y(I)});
      n = 1;
    }
    for (const std::int32_t end = I + n; I < end; ++I) s.X(I) = spectrum::axis_point(rt, s.XFIRST, DX, I);
  }
  // s.even is not set here, and WR6XY uses the exact axis only where it is present.
  s.axis = spectrum::Axis::Even;
}

void WRY(recio::Runtime& rt, int unit, const spectrum::Spectrum& s) {
  static constexpr Layout kAbscissa("(F9.3)");
  static constexpr Layout kOrdinate("(1X,E14.7)");
  // The count's field widens to the digits it needs beyond 99999 points, for
  // the readers read it free-form.
  static constexpr Layout kCount[] = {Layout("(I5)"), Layout("(I6)"), Layout("(I7)"), Layout("(I8)")};
  // 99999 points still fit (I5); 100000 take index 1, (I6).
  const int wider = s.NPTS > 9999999 ? 3 : s.NPTS > 999999 ? 2 : s.NPTS > 99999 ? 1 : 0;
  // The ends of an even axis of the command line as the file gave them,
  // rounded once to the field.
  const spectrum::ExactAxis axis(s.even ? *s.even : spectrum::EvenAxis{}, s.NPTS);
  // The axis above is built from an empty EvenAxis where s.even is absent, so s.even is asked
  // first. Without a point there is no digits(1) to write.
  if (s.even && axis.finite() && s.NPTS >= 1) {
    recio::write_formatted<kAbscissa>(rt, unit, axis.digits(1));
    recio::write_formatted<kAbscissa>(rt, unit, axis.digits(s.NPTS));
  } else {
    recio::write_formatted(rt, unit, kAbscissa, {s.XFIRST});
    recio::write_formatted(rt, unit, kAbscissa, {s.XLAST});
  }
  recio::write_formatted(rt, unit, kCount[wider], {s.NPTS});
  for (std::int32_t I = 1; I <= s.NPTS; ++I) recio::write_formatted<kOrdinate>(rt, unit, s.y(I));
}

}  // namespace columns
