#include "columns/xy_format.h"

#include "columns/spectrum.h"
#include "recio/read.h"
#include "recio/write.h"

namespace columns {

void RDXY(float X[], float Y[], float& XFIRST, float& XLAST, std::int32_t& NPTS, const std::int32_t& MAXPTS) {
  std::int32_t count = 0;
  for (std::int32_t I = 1; I <= MAXPTS; ++I) {
    auto r = recio::read_free(kInputUnit, {X[I - 1], Y[I - 1]}, recio::OnFailure::ReportEndOfFile);
    if (r.status == recio::kEndOfFile) break;
    ++count;
  }
  NPTS = count;
  XFIRST = X[0];
  XLAST = X[NPTS > 0 ? NPTS - 1 : 0];  // no point read: the first abscissa, as XFIRST
}

void WRXY(const float X[], const float Y[], const std::int32_t& NPTS) {
  static constexpr recio::Layout kLine("(1X,F9.3,2X,E14.7)");
  for (std::int32_t I = 1; I <= NPTS; ++I) recio::write_formatted(kOutputUnit, kLine, {X[I - 1], Y[I - 1]});
}

}  // namespace columns
