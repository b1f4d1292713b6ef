// The conversions of the library, over the spectra as the readers and
// writers hold them: the command line and the public calls (spcconv.h) are
// both thin over these. Each call runs with a runtime of its own by the
// modern profile and under the floating-point guard, so that calls share
// nothing and leave nothing; a failure is a recio::Failure that names the
// endpoint.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recio/endpoint.h"
#include "spcconv/formats.h"
#include "spectrum/selection.h"
#include "spectrum/spectrum.h"

namespace spcconv::conversion {

struct Reading {
  std::vector<spectrum::Spectrum> spectra;  // those taken, in file order
  std::int32_t count = 0;                   // how many the file holds
};

// Reads the spectra `which` selects from a file or from bytes.
Reading read(const recio::Endpoint& source, const FormatEntry& from, spectrum::Selection which);

// Why the format cannot keep these spectra with these options; empty when it can.
std::string cannot_keep(const FormatEntry& to, std::span<const spectrum::Spectrum> spectra, const WriteOptions& o);

// Writes the spectra to the endpoint (for a format of one spectrum a file,
// the first); returns the writer's notes: what the output cut or does not
// hold. What cannot_keep names is not checked here.
std::vector<std::string> write(const recio::Endpoint& target, const FormatEntry& to,
                               std::span<const spectrum::Spectrum> spectra, const WriteOptions& o);

// How many neighbouring abscissae the format's layout shows alike (0 for a
// format that keeps every digit).
std::int64_t abscissae_shown_alike(const FormatEntry& to, const spectrum::Spectrum& s);

// What --info tells of the first spectrum of a reading, in order; `file` is
// the name it gives the file.
Info info(const FormatEntry& from, std::string_view file, const Reading& reading);

}  // namespace spcconv::conversion
