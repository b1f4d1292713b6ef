#include "columns/xy_format.h"

#include "recio/read.h"
#include "recio/write.h"

namespace columns {

void RDXY(recio::Runtime& rt, spectrum::Spectrum& s, const std::int32_t& MAXPTS) {
  std::int32_t count = 0;
  for (std::int32_t I = 1; I <= MAXPTS; ++I) {
    auto r = recio::read_free(rt, recio::kInputUnit, {s.x(I), s.y(I)}, recio::Handles::EndOfFile);
    if (r.status == recio::kEndOfFile) break;
    ++count;
  }
  s.NPTS = count;
  s.XFIRST = s.x(1);
  s.XLAST = s.last_abscissa();  // no point read: the first abscissa, as XFIRST
}

void WRXY(recio::Runtime& rt, const spectrum::Spectrum& s) {
  static constexpr recio::Layout kLine("(1X,F9.3,2X,E14.7)");
  for (std::int32_t I = 1; I <= s.NPTS; ++I) recio::write_formatted(rt, recio::kOutputUnit, kLine, {s.x(I), s.y(I)});
}

}  // namespace columns
