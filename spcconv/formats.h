// The formats in one table: what the command line and the library call each
// one, the extensions that tell it, and its operations (reading, writing,
// what it cannot keep, what it shows alike). A new format is a folder of its
// own and one row here.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recio/endpoint.h"
#include "recio/runtime.h"
#include "spcconv/spcconv.h"
#include "spectrum/selection.h"
#include "spectrum/spectrum.h"

namespace spcconv {

// What a format writes of what a file says of itself, beside the points.
enum Holds : std::uint16_t {
  kHoldsTitle = 1 << 0,
  kHoldsUnits = 1 << 1,
  kHoldsDate = 1 << 2,
  kHoldsResolution = 1 << 3,
  kHoldsInstrument = 1 << 4,
  kHoldsTechnique = 1 << 5,
  kHoldsRecords = 1 << 6,
  kHoldsZ = 1 << 7,
  kHoldsW = 1 << 8,
  kHoldsLogBinary = 1 << 9,
  kHoldsAll = (1 << 10) - 1,
};

struct FormatEntry {
  Format id;
  std::string_view name;                       // as -f and -t take it, in any case
  int code;                                    // the dialogue's format code, 0 for none
  std::array<std::string_view, 4> extensions;  // the first is the one written
  bool reads, writes;
  // Several spectra go to one file each (the text formats); otherwise one
  // file holds them all.
  bool file_per_spectrum;
  std::string_view called;  // as the manual names it: "Y", "6XY", "csv", "JCAMP-DX"
  std::uint16_t holds;      // the Holds it writes (an SPC writer notes itself what its old format lacks)

  // Reads the spectra `which` selects from the endpoint into `out` (appended,
  // in file order) and returns how many the file holds; a spectrum beyond
  // them is refused. Null for a format that is not read.
  std::int32_t (*read)(recio::Runtime& rt, const recio::Endpoint& in, spectrum::Selection which,
                       std::vector<spectrum::Spectrum>& out);
  // Writes the spectra (one for a format of one a file) to the endpoint;
  // returns the notes of what it cut or does not hold. Null for a format
  // that is not written.
  std::vector<std::string> (*write)(recio::Runtime& rt, const recio::Endpoint& out,
                                    std::span<const spectrum::Spectrum> spectra, const WriteOptions& o);
  // Why the format cannot keep the spectra, each with points; empty when it can.
  std::string (*cannot_keep)(std::span<const spectrum::Spectrum> spectra, const WriteOptions& o);
  // How many neighbouring abscissae its layout shows alike; null for a
  // format that keeps every digit.
  std::int64_t (*shown_alike)(const spectrum::Spectrum& s);
};

const FormatEntry& entry(Format f);
std::span<const FormatEntry> entries();
// The notes of what the spectra say of themselves that the format does not
// write, naming the formats that do: parts it has no field for, and in a file
// of several spectra, what a later one says otherwise than the first.
std::vector<std::string> not_held(const FormatEntry& to, std::span<const spectrum::Spectrum> spectra,
                                  const WriteOptions& o = {});

// A format by name or code, in any case; nullptr when there is none.
const FormatEntry* entry_named(std::string_view name_or_code);
// The format a file name's extension tells; nullptr when it tells none.
const FormatEntry* entry_of_path(std::string_view path);
// The extension of the last part of a path, dot included ("" when it has
// none, and for a name that only begins with a dot).
std::string extension_of(std::string_view path);
// "y, xy, ...": the names for a message.
std::string format_names();

}  // namespace spcconv
