// Reading an old-format SPC file into the spectrum buffer.
#pragma once

#include <cstdint>
#include <string_view>

#include "recio/text.h"

namespace spc {

// The input step: reads the file and rebuilds the evenly spaced abscissae.
void RDSPC(std::string_view FNAME, float X[], float Y[], float& XFIRST, float& XLAST, std::int32_t& NPTS);

// Opens FNAME on a pool unit, reads the header and every point the header
// announces (storing the first 16384), and closes the file.
void RSPC77(std::string_view FNAME, float Y[], std::int32_t& NPTS, float& XFIRST, float& XLAST, std::int32_t& XTYPE,
            std::int32_t& YTYPE, float& RES, recio::Text<130>& CMNT, std::int32_t& ISTAT);

}  // namespace spc
