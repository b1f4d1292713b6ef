// Reading the first spectrum of an SPC file of any of the three versions into
// the spectrum buffer.
#pragma once

#include <cstdint>
#include <string_view>

#include "recio/runtime.h"
#include "recio/text.h"
#include "spectrum/spectrum.h"

namespace spc {

// What the file says beside the spectrum; nothing in the program uses it.
struct SpcDetails {
  std::int32_t XTYPE = 0;
  std::int32_t YTYPE = 0;
  float RES = 0.0f;
  recio::Text<130> CMNT;
};

// Whether the file stores its abscissae or leaves them to be rebuilt evenly.
enum class Axis { Even, Stored };

// The input step: reads the file; an even axis is rebuilt from XFIRST, XLAST
// and NPTS.
void RDSPC(recio::Runtime& rt, std::string_view FNAME, spectrum::Spectrum& s);

// Opens FNAME on a pool unit, reads the header, the stored abscissae if any,
// and every point of the first spectrum (storing the first 16384), and closes
// the file. An unknown version stops the program.
Axis RSPC77(recio::Runtime& rt, std::string_view FNAME, spectrum::Spectrum& s, SpcDetails& details);

}  // namespace spc
