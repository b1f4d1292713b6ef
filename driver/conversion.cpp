#include "driver/conversion.h"

#include "columns/six_xy_format.h"
#include "columns/units.h"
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
    spc::RDSPC(s.INFILE.view(), s.spectrum);
    return true;
  }
  if (s.ITYPIN < kY || s.ITYPIN > kSixXY) return true;  // nothing read: the buffer keeps its content
  // An input that does not exist is an error, and nothing is created.
  units().open(kInputUnit, s.INFILE.view(), recio::OpenStatus::Old, recio::Form::Text, false);
  s.MAXPTS = spectrum::kCapacity;
  if (s.ITYPIN == kY) RDY(s.spectrum, s.MAXPTS);
  if (s.ITYPIN == kXY) RDXY(s.spectrum, s.MAXPTS);
  if (s.ITYPIN == kSixXY) RD6XY(s.INFILE.view(), s.spectrum, s.MAXPTS);
  units().close(kInputUnit, false);
  return true;
}

void output_step(Session& s) {
  using namespace columns;
  if (s.ITYPOUT == kJcamp) return not_available();
  if (s.ITYPOUT == kSpc) return spc::WRSPC(s.OUTFILE.view(), s.spectrum, s.MEMO);
  if (s.ITYPOUT < kY || s.ITYPOUT > kSixXY) return;
  units().open(kOutputUnit, s.OUTFILE.view(), recio::OpenStatus::Unknown, recio::Form::Text, false, recio::Use::Write);
  if (s.ITYPOUT == kY) WRY(s.spectrum);
  if (s.ITYPOUT == kXY) WRXY(s.spectrum);
  if (s.ITYPOUT == kSixXY) WR6XY(s.spectrum);
  units().close(kOutputUnit, false);
}

}  // namespace driver
