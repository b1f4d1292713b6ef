#include "columns/y_format.h"

#include "columns/even_axis.h"
#include "columns/spectrum.h"
#include "recio/fp_policy.h"
#include "recio/read.h"
#include "recio/write.h"

namespace columns {

using recio::Layout;

void RDY(float X[], float Y[], float& XFIRST, float& XLAST, std::int32_t& NPTS, const std::int32_t& MAXPTS) {
  float count = 0.0f;
  recio::read_free(kInputUnit, {XFIRST});
  recio::read_free(kInputUnit, {XLAST});
  recio::read_free(kInputUnit, {count});

  NPTS = recio::real_to_int32(count);
  const float DX = axis_spacing(XFIRST, XLAST, NPTS);  // from the count before any capping
  if (NPTS > MAXPTS) {
    NPTS = MAXPTS;
    XLAST = axis_point(XFIRST, DX, MAXPTS);
  }
  for (std::int32_t I = 1; I <= NPTS; ++I) {
    recio::read_free(kInputUnit, {Y[I - 1]});
    X[I - 1] = axis_point(XFIRST, DX, I);
  }
}

void WRY(const float Y[], const float& XFIRST, const float& XLAST, const std::int32_t& NPTS) {
  static constexpr Layout kAbscissa("(F9.3)");
  static constexpr Layout kCount("(I5)");
  static constexpr Layout kOrdinate("(1X,E14.7)");
  recio::write_formatted(kOutputUnit, kAbscissa, {XFIRST});
  recio::write_formatted(kOutputUnit, kAbscissa, {XLAST});
  recio::write_formatted(kOutputUnit, kCount, {NPTS});
  for (std::int32_t I = 1; I <= NPTS; ++I) recio::write_formatted(kOutputUnit, kOrdinate, {Y[I - 1]});
}

}  // namespace columns
