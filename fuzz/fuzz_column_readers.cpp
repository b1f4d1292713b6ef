// The Y, XY and 6XY readers over arbitrary text, as the driver calls them:
// the input in a file on unit 5. Fatal reports end a run normally.
#include <cstdint>
#include <string_view>

#include "columns/six_xy_format.h"
#include "columns/spectrum.h"
#include "columns/xy_format.h"
#include "columns/y_format.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static float X[columns::kCapacity], Y[columns::kCapacity];
  std::string path = fuzz::input_file(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), "columns");
  int format = data[0] % 3;
  fuzz::run_part([&] {
    float XFIRST = 0, XLAST = 0;
    std::int32_t NPTS = 0, MAXPTS = columns::kCapacity;
    recio::UnitTable::get().open(columns::kInputUnit, path, recio::OpenStatus::Unknown, recio::Form::Text, false);
    if (format == 0) columns::RDY(X, Y, XFIRST, XLAST, NPTS, MAXPTS);
    if (format == 1) columns::RDXY(X, Y, XFIRST, XLAST, NPTS, MAXPTS);
    if (format == 2) columns::RD6XY("FUZZ.6XY    ", X, Y, XFIRST, XLAST, NPTS, MAXPTS);
    recio::UnitTable::get().close(columns::kInputUnit, false);
  });
  return 0;
}
