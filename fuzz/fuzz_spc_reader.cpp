// The SPC reader over arbitrary bytes (header and data, all three versions):
// spectrum 1 into the dialogue's buffer as the driver reads it, and every
// spectrum as the command line reads it (spcconv --spectrum all, through the
// library's conversions). What the command line would write as SPC, written
// as it writes it, reads back bit for bit.
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "harness.h"
#include "spc/spc_reader.h"
#include "spcconv/conversion.h"
#include "spectrum/even_axis.h"
#include "spectrum/spectrum.h"

namespace {

using spectrum::Spectrum;
namespace conversion = spcconv::conversion;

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

const spcconv::FormatEntry& spc_format() { return spcconv::entry(spcconv::Format::Spc); }

// Every spectrum of the bytes as the command line reads them; none when the
// reading fails.
std::optional<std::vector<Spectrum>> read_all(const recio::Endpoint& in) {
  try {
    return conversion::read(in, spc_format(), spectrum::Selection::every()).spectra;
  } catch (const recio::Failure&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Spectrum s;  // the dialogue's buffer lives for the whole run
  const recio::Endpoint in = fuzz::input(data, size, "IN.SPC");
  fuzz::run_case(recio::Profile::classic(), [&](recio::Runtime& rt) {
    spc::UnitPool pool;
    spc::RDSPC(rt, pool, in, s);
  });

  // What the command line refuses to write, it does not write.
  const std::optional<std::vector<Spectrum>> all = read_all(in);
  if (!all || !conversion::cannot_keep(spc_format(), *all, {}).empty()) return 0;
  std::string written;
  try {
    (void)conversion::write(recio::Endpoint::buffer("OUT.SPC", written), spc_format(), *all, {});
  } catch (const recio::Failure&) {
    __builtin_trap();  // what cannot_keep lets through is written
  }
  const std::optional<std::vector<Spectrum>> back = read_all(recio::Endpoint::bytes("OUT.SPC", written));
  if (!back || !same(*all, *back)) __builtin_trap();
  return 0;
}
