// Writing SPC files: the new format (4Bh) that keeps every bit of a spectrum
// and any number of spectra, and the old format (4Dh) of the dialogue and of
// old software, one spectrum on an even axis as scaled 32-bit integers.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recio/endpoint.h"
#include "recio/runtime.h"
#include "recio/text.h"
#include "spc/unit_pool.h"
#include "spectrum/spectrum.h"

namespace spc {

// What the command line asks of an SPC output.
struct WriteOptions {
  enum class Format { New, Old };
  Format format = Format::New;      // --spc-format new | old
  std::optional<std::string> memo;  // -m: replaces the memo that the source gives
};

// Why the spectra cannot be written as an SPC file with these options, naming
// the formats that keep them; empty when they can. The new format takes any
// spectra but none at all; the old one takes one spectrum on an even axis
// whose ordinates are finite and not all zero.
std::string cannot_keep(std::span<const spectrum::Spectrum> spectra, const WriteOptions& options);

// Writes the spectra as one SPC file for the command line. The new format:
// one spectrum as flags 00h (an even axis: its first and last abscissa) or
// 80h (its abscissae stored); several as one multifile, 04h or 84h when they
// share one count and one axis, else C4h (X-Y pairs: each subfile its count
// and abscissae). Ordinates are binary32 floats, every bit kept. The header
// carries the first spectrum's description (the memo of the options when
// given), each subheader its spectrum's Z values (and W value in a map); a
// unit nobody stated is the arbitrary code 0. The X, Y and Z labels share
// their 30 bytes; a text too long for its field (memo, instrument,
// resolution, labels) is cut there and kept whole in the log text, which
// holds the source's records (spectrum/records.h) after the data, with the
// binary part of the source's log block. The old format: the classic
// writer's file, with the description's units (0 where none was stated),
// date and resolution. Returns the notes for the user: what was cut, what the
// format does not hold. By the modern profile what cannot_keep names is refused
// (rt.fail) before the file is opened.
std::vector<std::string> write_spc(recio::Runtime& rt, UnitPool& pool, const recio::Endpoint& file,
                                   std::span<const spectrum::Spectrum> spectra, const WriteOptions& options);

// The output step of the dialogue and the job file: the old format, x cm-1,
// y arbitrary, the memo as typed.
void WRSPC(recio::Runtime& rt, UnitPool& pool, const recio::Endpoint& FNAME, const spectrum::Spectrum& s,
           const recio::Text<130>& MEMO);

// The header values that WSPC77 writes beside the ordinates.
struct SpcHeaderValues {
  float first = 0.0f;
  float last = 0.0f;
  std::int32_t XTYPE = 1;
  std::int32_t YTYPE = 0;
  spectrum::Date date;
  std::string resolution;  // empty: the classic field, a resolution of 0 edited (F4.1,I1)
  recio::Text<130> MEMO;
};

// Opens FNAME on a pool unit, chooses the exponent that puts the largest
// magnitude in [0.25, 0.5), writes the header and the scaled integers, and
// closes the file with a statement that handles nothing. The ordinates are
// Y(1) .. Y(NPTS) of s, and Y(1) is examined even when NPTS < 1. The file is
// created before a NaN, an infinity or an all-zero spectrum stops the run.
// Each scaled ordinate is cut toward zero, as the dialogue always has; by the
// modern profile it is rounded to the nearest integer.
void WSPC77(recio::Runtime& rt, UnitPool& pool, const recio::Endpoint& FNAME, const spectrum::Spectrum& s,
            const SpcHeaderValues& header);

// MAXMIN: the largest and smallest of Y(first..last); the first found wins
// among equal ones, and Y(first) is both when last < first.
struct Extremes {
  float largest, smallest;
};
Extremes MAXMIN(const spectrum::Spectrum& s, std::int32_t first, std::int32_t last);

// The exponent for which ybig / 2^IEXP lies in [0.25, 0.5); ybig > 0 and finite.
std::int32_t exponent_for(float ybig);

}  // namespace spc
