// The Y, XY, 6XY and csv readers over arbitrary text, as the dialogue and the
// command line call them: the input on unit 5, the classic or the
// modern profile (csv only with the modern one, as only the command line
// reads it). Fatal reports and refusals end a run normally.
#include <cstdint>
#include <string_view>

#include "columns/csv_format.h"
#include "columns/six_xy_format.h"
#include "columns/xy_format.h"
#include "columns/y_format.h"
#include "harness.h"
#include "recio/file_statements.h"
#include "spectrum/spectrum.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const recio::Endpoint in = fuzz::input(data + 1, size - 1, "FUZZ.TXT");
  const int format = data[0] % 3;
  const bool strict = (data[0] / 3) % 2;
  const bool csv = strict && format == 1 && (data[0] / 6) % 2;
  const recio::Profile profile = strict ? recio::Profile::modern() : recio::Profile::classic();
  spectrum::Spectrum s(profile.capacity());
  fuzz::run_case(profile, [&](recio::Runtime& rt) {
    constexpr int kUnit = 5;
    recio::open(rt, kUnit, in, {.status = recio::OpenStatus::Old});
    if (format == 0) columns::RDY(rt, kUnit, s);
    if (format == 1 && csv) columns::RDCSV(rt, kUnit, s);
    if (format == 1 && !csv) columns::RDXY(rt, kUnit, s);
    if (format == 2) columns::RD6XY(rt, kUnit, "FUZZ.6XY    ", s);
    recio::close(rt, kUnit);
  });
  return 0;
}
