#include "driver/conversion.h"

#include "columns/six_xy_format.h"
#include "columns/xy_format.h"
#include "columns/y_format.h"
#include "recio/units.h"
#include "recio/write.h"
#include "spc/spc_reader.h"
#include "spc/spc_writer.h"

namespace driver {
namespace {

recio::UnitTable& units() { return recio::UnitTable::get(); }

void not_available() { recio::write_free(recio::kConsole, {" option not available"}); }

}  // namespace

bool input_step(Session& s) {
  using namespace columns;
  if (s.ITYPIN == kJcamp) {
    not_available();
    return false;
  }
  if (s.ITYPIN == kSpc) {
    spc::RDSPC(s.INFILE.view(), s.X.data(), s.Y.data(), s.XFIRST, s.XLAST, s.NPTS);
    return true;
  }
  if (s.ITYPIN < kY || s.ITYPIN > kSixXY) return true;  // nothing read: the buffer keeps its content
  units().open(kInputUnit, s.INFILE.view(), recio::OpenStatus::Unknown, recio::Form::Text, false);
  s.MAXPTS = kCapacity;
  if (s.ITYPIN == kY) RDY(s.X.data(), s.Y.data(), s.XFIRST, s.XLAST, s.NPTS, s.MAXPTS);
  if (s.ITYPIN == kXY) RDXY(s.X.data(), s.Y.data(), s.XFIRST, s.XLAST, s.NPTS, s.MAXPTS);
  if (s.ITYPIN == kSixXY) RD6XY(s.INFILE.view(), s.X.data(), s.Y.data(), s.XFIRST, s.XLAST, s.NPTS, s.MAXPTS);
  units().close(kInputUnit, false);
  return true;
}

void output_step(Session& s) {
  using namespace columns;
  if (s.ITYPOUT == kJcamp) return not_available();
  if (s.ITYPOUT == kSpc) return spc::WRSPC(s.OUTFILE.view(), s.X.data(), s.Y.data(), s.NPTS, s.MEMO);
  if (s.ITYPOUT < kY || s.ITYPOUT > kSixXY) return;
  units().open(kOutputUnit, s.OUTFILE.view(), recio::OpenStatus::Unknown, recio::Form::Text, false);
  if (s.ITYPOUT == kY) WRY(s.Y.data(), s.XFIRST, s.XLAST, s.NPTS);
  if (s.ITYPOUT == kXY) WRXY(s.X.data(), s.Y.data(), s.NPTS);
  if (s.ITYPOUT == kSixXY) WR6XY(s.X.data(), s.Y.data(), s.NPTS);
  units().close(kOutputUnit, false);
}

}  // namespace driver
