#include "driver/conversion.h"
#include "driver/dialogue.h"
#include "recio/read.h"
#include "recio/units.h"
#include "recio/write.h"

namespace driver {

namespace {
constexpr recio::Layout kLine("(A)");
}  // namespace

void run_batch(Session& s) {
  recio::write_free(recio::kConsole, {" enter input file name :  "});
  recio::read_formatted(recio::kConsole, kLine, {s.INFILE});
  recio::UnitTable::get().open(kJobUnit, s.INFILE.view(), recio::OpenStatus::Old, recio::Form::Text, false);
  run_jobs(s);
}

// The job file: a count, then per job the input name, its format code, the
// output name and its format code (names quoted), and after a job with SPC
// output its memo line. The file stays open on unit 7 until the stop.
void run_jobs(Session& s) {
  static constexpr recio::Layout kCapacity(
      "(\"   File \",A,\": Number of Points exceeds array size \",I5,/,\" No output created\")");
  std::int32_t NJOBS = 0;
  recio::read_free(kJobUnit, {NJOBS});
  for (std::int32_t job = 1; job <= NJOBS; ++job) {
    recio::read_free(kJobUnit, {s.INFILE, s.ITYPIN, s.OUTFILE, s.ITYPOUT});
    if (s.ITYPOUT == kSpc) recio::read_formatted(kJobUnit, kLine, {s.MEMO});
    if (!input_step(s)) continue;
    if (over_capacity(s)) {
      recio::write_formatted(recio::kConsole, kCapacity, {s.INFILE, spectrum::kCapacity});
      continue;
    }
    output_step(s);
  }
}

}  // namespace driver
