// The driver's variables for the whole run: the spectrum buffer, the file
// names, the format codes, the memo, and the SPC routines' unit pool.
// Everything starts as zeros and blanks.
#pragma once

#include <cstdint>

#include "recio/text.h"
#include "spc/unit_pool.h"
#include "spectrum/spectrum.h"

namespace driver {

struct Session {
  spectrum::Spectrum spectrum;
  recio::Text<1> ANS;
  recio::FileName INFILE;
  recio::FileName OUTFILE;
  recio::Text<130> MEMO;
  std::int32_t ITYPIN = 0;
  std::int32_t ITYPOUT = 0;
  spc::UnitPool pool;
};

// Format codes.
enum Format : std::int32_t { kY = 1, kXY = 2, kSixXY = 3, kJcamp = 4, kSpc = 5 };

}  // namespace driver
