// The SPC reader over arbitrary bytes (header and data), as the driver calls it.
#include <cstdint>
#include <string_view>

#include "columns/spectrum.h"
#include "harness.h"
#include "spc/spc_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static float X[columns::kCapacity], Y[columns::kCapacity];
  std::string path = fuzz::input_file(std::string_view(reinterpret_cast<const char*>(data), size), "spc");
  fuzz::run_part([&] {
    float XFIRST = 0, XLAST = 0;
    std::int32_t NPTS = 0;
    spc::RDSPC(path, X, Y, XFIRST, XLAST, NPTS);
  });
  return 0;
}
