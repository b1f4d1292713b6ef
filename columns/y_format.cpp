#include "columns/y_format.h"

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

  // The axis arithmetic runs on 64-bit significands; each result is rounded
  // once, when it is stored.
  recio::fp_clear();
  NPTS = recio::real_to_int32(count);
  const std::int64_t read_count = NPTS;
  float DX = 0.0f;  // a one-point file needs no spacing
  if (read_count != 1) {
    DX = static_cast<float>((static_cast<long double>(XFIRST) - XLAST) / static_cast<long double>(read_count - 1));
  }
  recio::fp_check();
  if (NPTS > MAXPTS) {
    NPTS = MAXPTS;
    XLAST = static_cast<float>(XFIRST - static_cast<long double>(MAXPTS - 1) * DX);
    recio::fp_check();
  }
  for (std::int32_t I = 1; I <= NPTS; ++I) {
    recio::read_free(kInputUnit, {Y[I - 1]});
    X[I - 1] = static_cast<float>(XFIRST - static_cast<long double>(I - 1) * DX);
    recio::fp_check();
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
