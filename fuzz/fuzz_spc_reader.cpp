// The SPC reader over arbitrary bytes (header and data, all three versions),
// as the driver calls it.
#include <cstdint>
#include <string_view>

#include "harness.h"
#include "spc/spc_reader.h"
#include "spectrum/spectrum.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static spectrum::Spectrum s;
  static spc::UnitPool pool;
  std::string path = fuzz::input_file(std::string_view(reinterpret_cast<const char*>(data), size), "spc");
  fuzz::run_case([&](recio::Runtime& rt) { spc::RDSPC(rt, pool, path, s); });
  return 0;
}
