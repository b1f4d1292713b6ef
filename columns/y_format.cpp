#include "columns/y_format.h"

#include "recio/read.h"
#include "recio/write.h"
#include "spectrum/even_axis.h"

namespace columns {

using recio::Layout;

void RDY(recio::Runtime& rt, spectrum::Spectrum& s, const std::int32_t& MAXPTS) {
  float count = 0.0f;
  recio::read_free(rt, recio::kInputUnit, {s.XFIRST});
  recio::read_free(rt, recio::kInputUnit, {s.XLAST});
  recio::read_free(rt, recio::kInputUnit, {count});

  s.NPTS = rt.real_to_int32(count);
  const float DX = spectrum::axis_spacing(rt, s.XFIRST, s.XLAST, s.NPTS);  // from the count before any capping
  if (s.NPTS > MAXPTS) {
    s.NPTS = MAXPTS;
    s.XLAST = spectrum::axis_point(rt, s.XFIRST, DX, MAXPTS);
  }
  for (std::int32_t I = 1; I <= s.NPTS; ++I) {
    recio::read_free(rt, recio::kInputUnit, {s.y(I)});
    s.x(I) = spectrum::axis_point(rt, s.XFIRST, DX, I);
  }
}

void WRY(recio::Runtime& rt, const spectrum::Spectrum& s) {
  static constexpr Layout kAbscissa("(F9.3)");
  static constexpr Layout kCount("(I5)");
  static constexpr Layout kOrdinate("(1X,E14.7)");
  recio::write_formatted(rt, recio::kOutputUnit, kAbscissa, {s.XFIRST});
  recio::write_formatted(rt, recio::kOutputUnit, kAbscissa, {s.XLAST});
  recio::write_formatted(rt, recio::kOutputUnit, kCount, {s.NPTS});
  for (std::int32_t I = 1; I <= s.NPTS; ++I) recio::write_formatted(rt, recio::kOutputUnit, kOrdinate, {s.y(I)});
}

}  // namespace columns
