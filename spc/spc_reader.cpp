#include "spc/spc_reader.h"

#include <cstring>

#include "columns/even_axis.h"
#include "columns/spectrum.h"
#include "recio/fp_policy.h"
#include "recio/program_end.h"
#include "recio/read.h"
#include "recio/units.h"
#include "spc/spc_layout.h"
#include "spc/unit_pool.h"

namespace spc {

void RDSPC(std::string_view FNAME, float X[], float Y[], float& XFIRST, float& XLAST, std::int32_t& NPTS) {
  std::int32_t XTYPE = 0, YTYPE = 0, ISTAT = 0;
  float RES = 0.0f;
  recio::Text<130> CMNT;
  RSPC77(FNAME, Y, NPTS, XFIRST, XLAST, XTYPE, YTYPE, RES, CMNT, ISTAT);

  const float DX = columns::axis_spacing(XFIRST, XLAST, NPTS);
  for (std::int32_t I = 1; I <= NPTS && I <= columns::kCapacity; ++I) X[I - 1] = columns::axis_point(XFIRST, DX, I);
}

void RSPC77(std::string_view FNAME, float Y[], std::int32_t& NPTS, float& XFIRST, float& XLAST, std::int32_t& XTYPE,
            std::int32_t& YTYPE, float& RES, recio::Text<130>& CMNT, std::int32_t& ISTAT) {
  recio::UnitTable& units = recio::UnitTable::get();
  ISTAT = 0;
  const std::int32_t IUNIT = open_on_pool_unit(FNAME, "ERROR OPENING SPECTRA-CALC FILE IN RSPC77");

  std::uint8_t first[kFirstGroup];
  units.read_bytes(IUNIT, first, sizeof first, false);
  const std::int32_t head = header_value(first);
  float count;
  std::memcpy(&count, first + 4, 4);
  std::memcpy(&XFIRST, first + 8, 4);
  std::memcpy(&XLAST, first + 12, 4);
  NPTS = recio::real_to_int32(count);
  std::int32_t flags_version = 0, word = 0;
  SPLIT2(head, flags_version, word);

  std::uint8_t types[4];
  units.read_bytes(IUNIT, types, sizeof types, false);
  const std::int32_t packed = header_value(types);
  std::int32_t high = 0, year = 0, unused1 = 0, unused2 = 0;
  SPLIT2(packed, high, year);
  SPLIT4(high, unused1, unused2, XTYPE, YTYPE);

  std::uint8_t date[4];
  units.read_bytes(IUNIT, date, sizeof date, false);  // month, day, hour, minute: not used

  char text[kTextGroup];
  units.read_bytes(IUNIT, text, sizeof text, false);
  std::string_view RESTXT(text, kResolutionSize);
  CMNT.assign(std::string_view(text + kResolutionSize + kReservedSize, kCommentSize));
  static constexpr recio::Layout kResolution("(F4.1,I1)");
  (void)recio::read_internal(RESTXT, kResolution, {RES}, recio::OnFailure::ReportAll);

  const std::int32_t IEXP = word > 32767 ? word - 65536 : word;
  for (std::int32_t I = 1; I <= NPTS; ++I) {
    std::uint8_t b[4];
    units.read_bytes(IUNIT, b, sizeof b, false);
    float y = scaled_ordinate(word_to_integer(b), IEXP);
    if (I <= columns::kCapacity) Y[I - 1] = y;
  }
  PUTCHAN(IUNIT, ISTAT);
}

}  // namespace spc
