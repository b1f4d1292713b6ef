// The Y, XY and 6XY readers over arbitrary text, as the driver calls them:
// the input in a file on unit 5. Fatal reports end a run normally.
#include <cstdint>
#include <string_view>

#include "columns/six_xy_format.h"
#include "columns/xy_format.h"
#include "columns/y_format.h"
#include "harness.h"
#include "recio/file_statements.h"
#include "spectrum/spectrum.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static spectrum::Spectrum s;
  std::string path = fuzz::input_file(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), "columns");
  int format = data[0] % 3;
  fuzz::run_part([&](recio::Runtime& rt) {
    const std::int32_t MAXPTS = spectrum::kClassicCapacity;
    recio::open(rt, recio::kInputUnit, path, {.status = recio::OpenStatus::Old});
    if (format == 0) columns::RDY(rt, s, MAXPTS);
    if (format == 1) columns::RDXY(rt, s, MAXPTS);
    if (format == 2) columns::RD6XY(rt, "FUZZ.6XY    ", s, MAXPTS);
    recio::close(rt, recio::kInputUnit);
  });
  return 0;
}
