// The SPC reader over arbitrary bytes (header and data, all three versions):
// spectrum 1 into the dialogue's buffer as the driver reads it, and every
// spectrum as the command line reads it (its own reading and runtime, as in
// spcconv --spectrum all). What the command line would write as SPC, written
// as it writes it, reads back bit for bit.
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "cli/convert.h"
#include "cli/formats.h"
#include "harness.h"
#include "spc/spc_reader.h"
#include "spectrum/even_axis.h"
#include "spectrum/spectrum.h"

namespace {

using spectrum::Spectrum;

bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Every ordinate, and every abscissa but those of stored abscissae that the
// one rule finds even: the writer puts those on the exact even axis.
bool same(const std::vector<Spectrum>& a, const std::vector<Spectrum>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t K = 0; K < a.size(); ++K) {
    if (a[K].NPTS != b[K].NPTS || !same_bits(a[K].description.z, b[K].description.z)) return false;
    const bool rounded = a[K].axis == spectrum::Axis::Stored && spectrum::is_even(a[K]);
    for (std::int32_t I = 1; I <= a[K].NPTS; ++I)
      if ((!rounded && !same_bits(a[K].x(I), b[K].x(I))) || !same_bits(a[K].y(I), b[K].y(I))) return false;
  }
  return true;
}

const cli::Format& spc_format() { return *cli::find_format("spc"); }

// Every spectrum of the file as the command line reads it; false when the
// reading fails.
bool read_all(const std::string& path, std::vector<Spectrum>& out) {
  bool read = false;
  fuzz::run_case(recio::Profile::modern(), [&](recio::Runtime& rt) {
    spc::UnitPool pool;
    (void)cli::read_input(rt, pool, spc_format(), path, spectrum::Selection::every(), out);
    read = true;
  });
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Spectrum s;  // the dialogue's buffer lives for the whole run
  std::string path = fuzz::input_file(std::string_view(reinterpret_cast<const char*>(data), size), "spc");
  fuzz::run_case(recio::Profile::classic(), [&](recio::Runtime& rt) {
    spc::UnitPool pool;
    spc::RDSPC(rt, pool, path, s);
  });

  // What the command line refuses to write, it does not write.
  std::vector<Spectrum> all, back;
  if (!read_all(path, all) || !cli::cannot_keep(spc_format(), all, {}).empty()) return 0;
  const std::string written = fuzz::input_file({}, "spc-written");
  bool wrote = false;
  fuzz::run_case(recio::Profile::modern(), [&](recio::Runtime& rt) {
    spc::UnitPool pool;
    cli::write_output(rt, pool, spc_format(), written, all, {});
    wrote = true;
  });
  if (!wrote || !read_all(written, back) || !same(all, back)) __builtin_trap();
  return 0;
}
