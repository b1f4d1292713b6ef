// The JCAMP-DX reader over arbitrary bytes, as the command line calls it:
// every 1-D table of the file, with a capacity small enough that no input
// grows a spectrum beyond what a case may hold. A refusal is an outcome.
#include <cstdint>
#include <string_view>
#include <vector>

#include "harness.h"
#include "jcamp/jcamp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const recio::Endpoint in = fuzz::input(data, size, "in.jdx");
  fuzz::run_case(recio::Profile::modern().with_capacity(1 << 20, 1 << 22), [&](recio::Runtime& rt) {
    std::vector<spectrum::Spectrum> out;
    (void)jcamp::read_jcamp(rt, 11, in, spectrum::Selection::every(), out);
  });
  return 0;
}
