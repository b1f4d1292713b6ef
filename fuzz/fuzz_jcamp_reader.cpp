// The JCAMP-DX reader over arbitrary bytes, as the command line calls it:
// every 1-D table of the file, with a capacity small enough that no input
// grows a spectrum beyond what a case may hold. A refusal is an outcome.
#include <cstdint>
#include <string_view>
#include <vector>

#include "harness.h"
#include "jcamp/jcamp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string path = fuzz::input_file(std::string_view(reinterpret_cast<const char*>(data), size), "jdx");
  fuzz::run_case([&](recio::Runtime& rt) {
    fuzz::command_line(rt);
    std::vector<spectrum::Spectrum> out;
    const spectrum::Limits limits{1 << 20, true, 1 << 22};
    (void)jcamp::read_jcamp(rt, 11, path, spectrum::Selection::every(), limits, out);
  });
  return 0;
}
