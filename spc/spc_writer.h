// Writing the spectrum buffer as an old-format SPC file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "recio/runtime.h"
#include "recio/text.h"
#include "spectrum/spectrum.h"

namespace spc {

// The output step: the header values of every written file, then WSPC77.
void WRSPC(recio::Runtime& rt, std::string_view FNAME, const spectrum::Spectrum& s, const recio::Text<130>& MEMO);

// The header values that WRSPC gives WSPC77 beside the ordinates.
struct SpcHeaderValues {
  float first = 0.0f;
  float last = 0.0f;
  std::int32_t XTYPE = 1;
  std::int32_t YTYPE = 0;
  float RES = 0.0f;
};

// Opens FNAME on a pool unit, chooses the exponent that puts the largest
// magnitude in [0.25, 0.5), writes the header and the scaled integers, closes.
// The ordinates are Y(1) .. Y(NPTS) of s, and Y(1) is examined even when NPTS < 1.
void WSPC77(recio::Runtime& rt, std::string_view FNAME, const spectrum::Spectrum& s, const SpcHeaderValues& header,
            const recio::Text<130>& MEMO);

// The largest and smallest of Y(first..last); the first found wins among equal ones.
void MAXMIN(const spectrum::Spectrum& s, std::int32_t first, std::int32_t last, float& largest, float& smallest);

// The exponent for which ybig / 2^IEXP lies in [0.25, 0.5); ybig > 0 and finite.
std::int32_t exponent_for(float ybig);

}  // namespace spc
