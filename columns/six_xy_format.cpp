#include "columns/six_xy_format.h"

#include "columns/spectrum.h"
#include "recio/read.h"
#include "recio/write.h"

namespace columns {

using recio::Layout;

void RD6XY(std::string_view INFILE, float X[], float Y[], float& XFIRST, float& XLAST, std::int32_t& NPTS,
           const std::int32_t& MAXPTS) {
  static constexpr Layout kLimit("(\"   File \",A12,\": \",I6,\" lines read & converted but\",\" end of input file not reached\")");
  const std::int32_t MAXLINES = MAXPTS / 3;
  std::int32_t count = 0;
  bool ended = false;
  for (std::int32_t L = 1; L <= MAXLINES && !ended; ++L) {
    std::int32_t J = 3 * (L - 1) + 1;
    auto r = recio::read_free(kInputUnit, {X[J - 1], Y[J - 1], X[J], Y[J], X[J + 1], Y[J + 1]},
                              recio::OnFailure::ReportEndOfFile);
    if (r.status == recio::kEndOfFile) {
      count += (r.stored + 1) / 2;  // a point counts from its abscissa on
      ended = true;
    } else {
      count += 3;
    }
  }
  if (!ended) recio::write_formatted(recio::kConsole, kLimit, {INFILE, MAXLINES});
  NPTS = count;
  XFIRST = X[0];
  XLAST = X[NPTS > 0 ? NPTS - 1 : 0];  // no point read: the first abscissa, as XFIRST
}

void WR6XY(const float X[], const float Y[], const std::int32_t& NPTS) {
  static constexpr Layout kThree("(3(F9.3,1X,E14.7,10X))");
  static constexpr Layout kTwo("(2(F9.3,1X,E14.7,10X))");
  static constexpr Layout kOne("(F9.3,1X,E14.7)");
  if (NPTS < 1) return;
  const std::int32_t NLINES = NPTS / 3 + (NPTS % 3 != 0 ? 1 : 0);
  const std::int32_t NLAST = NPTS - 3 * (NLINES - 1);
  for (std::int32_t L = 1; L <= NLINES; ++L) {
    std::int32_t J = 3 * (L - 1) + 1;
    std::int32_t pairs = L < NLINES ? 3 : NLAST;
    if (pairs == 3) {
      recio::write_formatted(kOutputUnit, kThree, {X[J - 1], Y[J - 1], X[J], Y[J], X[J + 1], Y[J + 1]});
    } else if (pairs == 2) {
      recio::write_formatted(kOutputUnit, kTwo, {X[J - 1], Y[J - 1], X[J], Y[J]});
    } else {
      recio::write_formatted(kOutputUnit, kOne, {X[J - 1], Y[J - 1]});
    }
  }
}

}  // namespace columns
