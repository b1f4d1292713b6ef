#include "columns/six_xy_format.h"

#include "recio/read.h"
#include "recio/write.h"

namespace columns {

using recio::Layout;

void RD6XY(recio::Runtime& rt, std::string_view INFILE, spectrum::Spectrum& s, const std::int32_t& MAXPTS) {
  static constexpr Layout kLimit("(\"   File \",A,\": \",I6,\" lines read & converted but\",\" end of input file not reached\")");
  const std::int32_t MAXLINES = MAXPTS / 3;
  std::int32_t count = 0;
  bool ended = false;
  for (std::int32_t L = 1; L <= MAXLINES && !ended; ++L) {
    std::int32_t J = 3 * (L - 1) + 1;
    auto r = recio::read_free(rt, recio::kInputUnit, {s.x(J), s.y(J), s.x(J + 1), s.y(J + 1), s.x(J + 2), s.y(J + 2)},
                              recio::Handles::EndOfFile);
    if (r.status == recio::kEndOfFile) {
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

void WR6XY(recio::Runtime& rt, const spectrum::Spectrum& s) {
  static constexpr Layout kThree("(3(F9.3,1X,E14.7,10X))");
  static constexpr Layout kTwo("(2(F9.3,1X,E14.7,10X))");
  static constexpr Layout kOne("(F9.3,1X,E14.7)");
  if (s.NPTS < 1) return;
  const std::int32_t NLINES = s.NPTS / 3 + (s.NPTS % 3 != 0 ? 1 : 0);
  const std::int32_t NLAST = s.NPTS - 3 * (NLINES - 1);
  for (std::int32_t L = 1; L <= NLINES; ++L) {
    std::int32_t J = 3 * (L - 1) + 1;
    std::int32_t pairs = L < NLINES ? 3 : NLAST;
    if (pairs == 3) {
      recio::write_formatted(rt, recio::kOutputUnit, kThree, {s.x(J), s.y(J), s.x(J + 1), s.y(J + 1), s.x(J + 2), s.y(J + 2)});
    } else if (pairs == 2) {
      recio::write_formatted(rt, recio::kOutputUnit, kTwo, {s.x(J), s.y(J), s.x(J + 1), s.y(J + 1)});
    } else {
      recio::write_formatted(rt, recio::kOutputUnit, kOne, {s.x(J), s.y(J)});
    }
  }
}

}  // namespace columns
