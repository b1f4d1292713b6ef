// Every one of the 2^32 binary32 bit patterns: the G0 editor's shortest
// decimal compared with std::to_chars, and every finite value's text read
// back through parse_real, rounding once as the command line reads, to the
// same bits. The patterns are taken in blocks
// by all cores; the program prints each value that fails (up to a limit), the
// counts and the time, and exits with 1 when any value failed.
//
//   shortest_exhaustive [threads]    (default: every core)
#include <atomic>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string_view>

#include "recio/fp_policy.h"
#include "recio/shortest.h"
#include "recio/value_parse.h"
#include "tests/exhaustive/all_patterns.h"

namespace {

using exhaustive::kBlock;
using exhaustive::kPatterns;
constexpr int kShownPerKind = 50;

struct Totals {
  std::atomic<std::uint64_t> edit_failures{0};
  std::atomic<std::uint64_t> read_failures{0};
  std::atomic<std::uint64_t> finite{0};
  std::mutex print;
};

void report(Totals& t, std::atomic<std::uint64_t>& count, const char* what, std::uint32_t bits,
            std::string_view got, std::string_view detail) {
  if (count.fetch_add(1) >= kShownPerKind) return;
  std::lock_guard<std::mutex> lock(t.print);
  std::printf("%s %08x: %.*s %.*s\n", what, static_cast<unsigned>(bits), static_cast<int>(got.size()), got.data(),
              static_cast<int>(detail.size()), detail.data());
}

void check_block(Totals& t, std::uint64_t first) {
  std::uint64_t finite = 0;
  for (std::uint64_t b = first; b < first + kBlock; ++b) {
    const auto bits = static_cast<std::uint32_t>(b);
    const float v = std::bit_cast<float>(bits);
    char got[recio::kShortestMaxLength], want[64];
    const std::string_view g(got, static_cast<std::size_t>(recio::edit_shortest(got, v) - got));
    const std::string_view w(want, static_cast<std::size_t>(std::to_chars(want, want + sizeof want, v).ptr - want));
    if (g != w) report(t, t.edit_failures, "edit", bits, g, w);
    if ((bits & 0x7f800000u) == 0x7f800000u) continue;  // inf and NaN: parse_real reads neither
    ++finite;
    float back = 0.0f;
    // As the command line's readers read it: rounded once.
    const recio::Status status = recio::parse_real(g, back, -1, nullptr, recio::Rounding::Once);
    if (status || std::bit_cast<std::uint32_t>(back) != bits) {
      char detail[48];
      std::snprintf(detail, sizeof detail, "reads back as %08x (status %d)",
                    static_cast<unsigned>(std::bit_cast<std::uint32_t>(back)), recio::report_number(status));
      report(t, t.read_failures, "read", bits, g, detail);
    }
  }
  t.finite += finite;
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned threads = exhaustive::threads_asked(argc, argv);
  Totals t;
  const double seconds = exhaustive::run_blocks(
      threads,
      [] { return std::make_unique<recio::FpEnvironment>(); },  // each thread has its own floating-point environment
      [&](std::unique_ptr<recio::FpEnvironment>&, std::uint64_t first) { check_block(t, first); });
  std::printf("%llu bit patterns on %u threads in %.1f s\n", static_cast<unsigned long long>(kPatterns), threads,
              seconds);
  std::printf("texts unlike std::to_chars: %llu\n", static_cast<unsigned long long>(t.edit_failures.load()));
  std::printf("finite values read back by parse_real to other bits: %llu of %llu\n",
              static_cast<unsigned long long>(t.read_failures.load()), static_cast<unsigned long long>(t.finite.load()));
  return t.edit_failures == 0 && t.read_failures == 0 ? 0 : 1;
}
