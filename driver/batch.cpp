#include "driver/conversion.h"
#include "driver/dialogue.h"
#include "driver/unit_numbers.h"
#include "recio/read.h"
#include "recio/file_statements.h"
#include "recio/write.h"

namespace driver {

namespace {
constexpr recio::Layout kLine("(A)");
}  // namespace

void run_batch(recio::Runtime& rt, Session& s) {
  recio::write_free(rt, recio::kConsole, {" enter input file name :  "});
  recio::read_formatted(rt, recio::kConsole, kLine, {s.INFILE});
  recio::open(rt, kJobUnit, s.INFILE.view(), {.status = recio::OpenStatus::Old});
  run_jobs(rt, s);
}

// The job file: a count, then per job the input name, its format code, the
// output name and its format code (names quoted), and after a job with SPC
// output its memo line. The file stays open on unit 7 until the stop.
void run_jobs(recio::Runtime& rt, Session& s) {
  std::int32_t NJOBS = 0;
  recio::read_free(rt, kJobUnit, {NJOBS});
  for (std::int32_t job = 1; job <= NJOBS; ++job) {
    recio::read_free(rt, kJobUnit, {s.INFILE, s.ITYPIN, s.OUTFILE, s.ITYPOUT});
    if (s.ITYPOUT == kSpc) recio::read_formatted(rt, kJobUnit, kLine, {s.MEMO});
    if (!input_step(rt, s)) continue;
    if (over_capacity(s)) {
      report_capacity_of_file(rt, s);
      continue;
    }
    output_step(rt, s);
  }
}

}  // namespace driver
