#include "spc/spc_writer.h"

#include <cmath>
#include <cstring>

#include "recio/fp_policy.h"
#include "recio/program_end.h"
#include "recio/units.h"
#include "recio/write.h"
#include "spc/spc_layout.h"
#include "spc/unit_pool.h"

namespace spc {
void WRSPC(std::string_view FNAME, const float X[], const float Y[], const std::int32_t& NPTS,
           const recio::Text<130>& MEMO) {
  const float RES = 0.0f;
  const float first = X[0];
  const float last = X[NPTS >= 1 ? NPTS - 1 : 0];  // no point: the first abscissa
  const std::int32_t XTYPE = 1, YTYPE = 0;
  std::int32_t ISTAT = 0;
  WSPC77(FNAME, Y, NPTS, first, last, XTYPE, YTYPE, RES, MEMO, ISTAT);
}

void MAXMIN(const float array[], const std::int32_t& first, const std::int32_t& last, float& largest, float& smallest) {
  largest = smallest = array[first - 1];
  if (last < first) return;
  for (std::int32_t i = first; i <= last; ++i) {
    if (array[i - 1] > largest) largest = array[i - 1];
    if (array[i - 1] < smallest) smallest = array[i - 1];
  }
}

std::int32_t exponent_for(float ybig) {
  // ybig = f x 2^e with f in [0.5, 1), so ybig / 2^(e + 1) lies in [0.25, 0.5):
  // the exponent that the halving or doubling search arrives at.
  int e = 0;
  (void)std::frexp(ybig, &e);
  return e + 1;
}

void WSPC77(std::string_view FNAME, const float Y[], const std::int32_t& NPTS, const float& first, const float& last,
            const std::int32_t& XTYPE, const std::int32_t& YTYPE, const float& RES, const recio::Text<130>& MEMO,
            std::int32_t& ISTAT) {
  recio::UnitTable& units = recio::UnitTable::get();
  ISTAT = 0;
  const std::int32_t IUNIT = open_on_pool_unit(FNAME, "ERROR OPENING SPECTRA-CALC FILE IN WSPC77");

  float YMAX = 0.0f, YMIN = 0.0f;
  MAXMIN(Y, 1, NPTS, YMAX, YMIN);
  const float YBIG = std::fabs(YMIN) > std::fabs(YMAX) ? std::fabs(YMIN) : std::fabs(YMAX);
  if (!(YBIG > 0.0f)) recio::stop("NO VALUE GT ZERO", 1);  // before anything is written
  const std::int32_t IEXP = exponent_for(YBIG);
  const std::int32_t IVERS = IEXP < 0 ? 0x4E : kOldFormatVersion;

  std::uint8_t group[kFirstGroup];
  std::int32_t head = 0;
  PACK4(head, 0, IVERS, 0, 0);
  head = static_cast<std::int32_t>(static_cast<std::uint32_t>(head) + static_cast<std::uint32_t>(IEXP));
  put_header_value(head, group);
  const float count = static_cast<float>(NPTS);
  std::memcpy(group + 4, &count, 4);
  std::memcpy(group + 8, &first, 4);
  std::memcpy(group + 12, &last, 4);
  units.write_bytes(IUNIT, group, 4);
  units.write_bytes(IUNIT, group + 4, 12);

  std::int32_t types = 0;
  PACK4(types, XTYPE, YTYPE, 0, 0);
  put_header_value(types, group);
  units.write_bytes(IUNIT, group, 4);
  const std::uint8_t date[4] = {0, 0, 0, 0};
  units.write_bytes(IUNIT, date, 4);

  char text[kTextGroup] = {};
  static constexpr recio::Layout kResolution("(F4.1,I1)");
  recio::write_internal(std::span<char>(text, kResolutionSize), kResolution, {RES, 0});
  std::memcpy(text + kResolutionSize + kReservedSize, MEMO.c, kCommentSize);
  units.write_bytes(IUNIT, text, sizeof text);

  // Y(I) x 2^(32 - IEXP) is exact for every exponent; the truncation keeps the low 32 bits.
  const int scale = 32 - IEXP;
  for (std::int32_t I = 1; I <= NPTS; ++I) {
    std::uint8_t b[4];
    integer_to_word(recio::real_to_int32(std::ldexp(static_cast<long double>(Y[I - 1]), scale)), b);
    units.write_bytes(IUNIT, b, 4);
  }
  // The pool's close asks for a status that nobody examines: write the last
  // buffer out here, so that a full disk stops the program instead of being lost.
  units.flush(IUNIT);
  PUTCHAN(IUNIT, ISTAT);
}

}  // namespace spc
