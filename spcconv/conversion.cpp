/*
 * Runs each conversion step through the function pointers of a format's row, under its own
 * floating-point guard. The spectra that read returns go to cannot_keep and then to write, which
 * itself refuses only a format without a writer or an empty list.
 */
#include "spcconv/conversion.h"

#include "recio/fp_policy.h"
#include "recio/runtime.h"

namespace spcconv::conversion {

Reading read(const recio::Endpoint& source, const FormatEntry& from, spectrum::Selection which) {
  const recio::FpEnvironment fp;
  recio::Runtime rt(recio::Profile::modern());
  // The svg row has a null reader, so it is refused here, before the source is opened.
  if (!from.read) rt.fail({source.name(), "spcconv does not read " + std::string(from.name)});
  Reading r;
  r.count = from.read(rt, source, which, r.spectra);
  return r;
}

std::string cannot_keep(const FormatEntry& to, std::span<const spectrum::Spectrum> spectra, const WriteOptions& o) {
  const recio::FpEnvironment fp;
  // Comes before the format's own rule, so a spectrum of 0 points is refused even for svg, whose
  // rule accepts everything.
  for (const spectrum::Spectrum& s : spectra)
    if (s.NPTS < 1) return "no points";
  return to.cannot_keep(spectra, o);
}

std::vector<std::string> write(const recio::Endpoint& target, const FormatEntry& to,
                               std::span<const spectrum::Spectrum> spectra, const WriteOptions& o) {
  const recio::FpEnvironment fp;
  recio::Runtime rt(recio::Profile::modern());
  if (!to.write) rt.fail({target.name(), "spcconv does not write " + std::string(to.name)});
  if (spectra.empty()) rt.fail({target.name(), "no spectrum to write"});
  std::vector<std::string> notes = to.write(rt, target, spectra, o);
  // Follows the writer's own notes, and is reached only when the writer returns.
  for (std::string& lost : not_held(to, spectra, o)) notes.push_back(std::move(lost));
  return notes;
}

std::int64_t abscissae_shown_alike(const FormatEntry& to, const spectrum::Spectrum& s) {
  const recio::FpEnvironment fp;
  // Only the XY and 6XY rows carry this function.
  return to.shown_alike ? to.shown_alike(s) : 0;
}

}  // namespace spcconv::conversion
