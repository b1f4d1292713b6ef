// Every one of the 2^32 bit patterns through the layouts the program writes,
// by the compiled path and by the runtime statement: as a binary32 value under
// the XY line (F9.3 and E14.7), the csv line (G0), F10.2 and F4.1 (the SPC
// header's resolution), and as a 32-bit integer under I5 and G0. The patterns
// are taken in blocks by all cores; the program prints each record that
// differs (up to a limit), the counts and the time, and exits with 1 when any
// record differed.
//
//   layouts_exhaustive [threads]    (default: every core)
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "tests/exhaustive/all_patterns.h"
#include "tests/recio/both_paths.h"

namespace {

using recio::Layout;

constexpr Layout kXY("(1X,F9.3,2X,E14.7)");
constexpr Layout kCsv("(G0,\",\",G0)");
constexpr Layout kResolution("(F10.2,1X,F4.1)");
constexpr Layout kCount("(I5,1X,G0)");

using exhaustive::kBlock;
using exhaustive::kPatterns;
constexpr int kShown = 50;

struct Totals {
  std::atomic<std::uint64_t> failures{0};
  std::mutex print;
};

void report(Totals& t, const char* layout, std::uint32_t bits, const recio::testing::BothPaths& b) {
  if (t.failures.fetch_add(1) >= kShown) return;
  std::lock_guard<std::mutex> lock(t.print);
  std::printf("%s %08x: compiled \"%s\", runtime \"%s\"\n", layout, static_cast<unsigned>(bits), b.compiled.c_str(),
              b.runtime.c_str());
}

void check_block(recio::Runtime& rt, Totals& t, std::uint64_t first) {
  for (std::uint64_t p = first; p < first + kBlock; ++p) {
    const auto bits = static_cast<std::uint32_t>(p);
    const float v = std::bit_cast<float>(bits);
    const auto n = static_cast<std::int32_t>(bits);
    if (auto b = recio::testing::both_paths<kXY>(rt, v, v); b.compiled != b.runtime) report(t, "(1X,F9.3,2X,E14.7)", bits, b);
    if (auto b = recio::testing::both_paths<kCsv>(rt, v, v); b.compiled != b.runtime) report(t, "(G0,\",\",G0)", bits, b);
    if (auto b = recio::testing::both_paths<kResolution>(rt, v, v); b.compiled != b.runtime) report(t, "(F10.2,1X,F4.1)", bits, b);
    if (auto b = recio::testing::both_paths<kCount>(rt, n, n); b.compiled != b.runtime) report(t, "(I5,1X,G0)", bits, b);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned threads = exhaustive::threads_asked(argc, argv);
  Totals t;
  // Each thread its own runtime, with its own floating-point environment.
  const double seconds = exhaustive::run_blocks(
      threads, [] { return std::make_unique<recio::Runtime>(recio::Profile::classic()); },
      [&](std::unique_ptr<recio::Runtime>& rt, std::uint64_t first) { check_block(*rt, t, first); });
  std::printf("%llu bit patterns, 4 layouts, on %u threads in %.1f s\n", static_cast<unsigned long long>(kPatterns),
              threads, seconds);
  std::printf("records unlike the runtime statement's: %llu\n", static_cast<unsigned long long>(t.failures.load()));
  return t.failures == 0 ? 0 : 1;
}
