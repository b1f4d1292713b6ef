// Writing the spectrum buffer as an old-format SPC file.
#pragma once

#include <cstdint>
#include <string_view>

#include "recio/text.h"

namespace spc {

// The output step: the header values of every written file, then WSPC77.
void WRSPC(std::string_view FNAME, const float X[], const float Y[], const std::int32_t& NPTS,
           const recio::Text<130>& MEMO);

// Opens FNAME on a pool unit, chooses the exponent that puts the largest
// magnitude in [0.25, 0.5), writes the header and the scaled integers, closes.
void WSPC77(std::string_view FNAME, const float Y[], const std::int32_t& NPTS, const float& first, const float& last,
            const std::int32_t& XTYPE, const std::int32_t& YTYPE, const float& RES, const recio::Text<130>& MEMO,
            std::int32_t& ISTAT);

// The largest and smallest element of array[first..last] (1-based); the first
// element found wins among equal ones.
void MAXMIN(const float array[], const std::int32_t& first, const std::int32_t& last, float& largest, float& smallest);

// The exponent for which ybig / 2^IEXP lies in [0.25, 0.5); ybig > 0.
std::int32_t exponent_for(float ybig);

}  // namespace spc
