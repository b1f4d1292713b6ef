/*
 * Picks a reader or writer by format code and runs it on the session's one spectrum buffer, which
 * input_step fills and output_step writes out. The batch loop calls them in that order with a
 * capacity check between, and skips the output when input_step returns false. Column formats go
 * through a unit opened and closed around the call, while the SPC routines take the file name and
 * the unit pool.
 */
#include "driver/conversion.h"

#include "driver/unit_numbers.h"

#include "columns/six_xy_format.h"
#include "columns/xy_format.h"
#include "columns/y_format.h"
#include "recio/file_statements.h"
#include "recio/write.h"
#include "spc/spc_reader.h"
#include "spc/spc_writer.h"

namespace driver {
namespace {

void not_available(recio::Runtime& rt) { recio::write_free(rt, recio::kConsole, {" option not available"}); }

}  // namespace

bool input_step(recio::Runtime& rt, Session& s) {
  using namespace columns;
  if (s.ITYPIN == kJcamp) {
    not_available(rt);
    return false;
  }
  if (s.ITYPIN == kSpc) {
    spc::RDSPC(rt, s.pool, s.INFILE.view(), s.spectrum);
    return true;
  }
  if (s.ITYPIN < kY || s.ITYPIN > kSixXY) return true;  // nothing read: the buffer keeps its content
  // An input that does not exist is an error, and nothing is created.
  recio::open(rt, kInputUnit, s.INFILE.view(), {.status = recio::OpenStatus::Old});
  // The code is 1, 2 or 3 here, so exactly one of these readers runs.
  if (s.ITYPIN == kY) RDY(rt, kInputUnit, s.spectrum);
  if (s.ITYPIN == kXY) RDXY(rt, kInputUnit, s.spectrum);
  if (s.ITYPIN == kSixXY) RD6XY(rt, kInputUnit, s.INFILE.view(), s.spectrum);
  recio::close(rt, kInputUnit);
  return true;
}

void output_step(recio::Runtime& rt, Session& s) {
  using namespace columns;
  if (s.ITYPOUT == kJcamp) return not_available(rt);
  if (s.ITYPOUT == kSpc) return spc::WRSPC(rt, s.pool, s.OUTFILE.view(), s.spectrum, s.MEMO);
  // Returns ahead of the open, so a code such as 0 or 6 never touches the output file.
  if (s.ITYPOUT < kY || s.ITYPOUT > kSixXY) return;
  recio::open(rt, kOutputUnit, s.OUTFILE.view(), {.use = recio::Use::Write});
  if (s.ITYPOUT == kY) WRY(rt, kOutputUnit, s.spectrum);
  if (s.ITYPOUT == kXY) WRXY(rt, kOutputUnit, s.spectrum);
  if (s.ITYPOUT == kSixXY) WR6XY(rt, kOutputUnit, s.spectrum);
  recio::close(rt, kOutputUnit);
}

void report_capacity_of_file(recio::Runtime& rt, const Session& s) {
  static constexpr recio::Layout kCapacity(
      "(\"   File \",A,\": Number of Points exceeds array size \",I5,/,\" No output created\")");
  recio::write_formatted(rt, recio::kConsole, kCapacity, {s.INFILE, spectrum::kClassicCapacity});
}

}  // namespace driver
